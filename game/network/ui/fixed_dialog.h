// A dialog without a close box: only its buttons or the program close it (Esc does nothing).
#pragma once

#include <QCloseEvent>
#include <QDialog>

namespace zephron::network {

class FixedDialog : public QDialog {
    Q_OBJECT
  public:
    explicit FixedDialog(QWidget* parent = nullptr)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowModality(Qt::ApplicationModal);
    }
    // Closed by the program (the exchange moved on).
    void dismiss() {
        dismissing_ = true;
        close();
    }
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (dismissing_)
            event->accept();
        else
            event->ignore();
    }

  private:
    bool dismissing_ = false;
};

}  // namespace zephron::network
