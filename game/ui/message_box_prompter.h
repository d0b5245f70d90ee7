// The game's messages as Qt message boxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ports.h"

namespace zephron::ui {

class MessageBoxPrompter final : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    MessageAnswer ask(const Message& message) override;

  private:
    QPointer<QWidget> parent_;
};

}  // namespace zephron::ui
