// frmUserID: the user ID that names the player on the ranking server (settings record 23).
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "core/ports.h"
#include "core/settings_store.h"

namespace zephron::internet {

class UserIdWindow final : public QDialog {
    Q_OBJECT
  public:
    UserIdWindow(core::Settings& settings, core::Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* userIdBox() const { return txtUserID_; }
    QPushButton* okButton() const { return cmdOk_; }
    QPushButton* cancelButton() const { return cmdCancel_; }

  private:
    void store();

    core::Settings& settings_;
    core::Prompter& prompter_;
    QLineEdit* txtUserID_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace zephron::internet
