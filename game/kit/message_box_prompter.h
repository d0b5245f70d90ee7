// The game's messages as Qt message boxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/ports.h"

namespace zephron::kit {

class MessageBoxPrompter final : public core::Prompter {
  public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    core::MessageAnswer ask(const core::Message& message) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace zephron::kit
