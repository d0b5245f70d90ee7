// Message boxes opened without a nested event loop: the answer arrives through a callback.
#pragma once

#include <functional>

#include <QWidget>

#include "setup/model/install_ui.h"

namespace zephron::setup {

void OpenMessageBox(QWidget* parent, const Message& message, std::function<void(Answer)> answered);
QString ToQString(const std::string& text);
std::string ToStdString(const QString& text);

}  // namespace zephron::setup
