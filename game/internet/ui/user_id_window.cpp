/*
 * A dialog that edits the user ID kept in the settings. The box starts with the stored ID and
 * takes only ASCII letters and digits. OK hands the text to StoreUserId together with the
 * prompter, and the dialog closes only when that returns true; otherwise it stays open for another
 * try.
 */
#include "internet/ui/user_id_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "internet/model/user_id.h"

namespace zephron::internet {

UserIdWindow::UserIdWindow(core::Settings& settings, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      settings_(settings),
      prompter_(prompter) {
    setObjectName(QStringLiteral("frmUserID"));
    setWindowTitle(QStringLiteral("ユーザＩＤ登録"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("インターネットランキングで使うユーザＩＤを入力してください。\n"
                                           "ユーザＩＤは半角の英字と数字で６文字です。"),
                            this);
    text->setObjectName(QStringLiteral("lblMessage"));
    layout->addWidget(text);
    // Opens on the stored ID, so OK without edits stores the same value again.
    txtUserID_ = new QLineEdit(QString::fromStdString(settings_.userId()), this);
    txtUserID_->setObjectName(QStringLiteral("txtUserID"));
    // The maximum length stops typing at kUserIdLength characters, alongside the pattern's limit
    // of six.
    txtUserID_->setMaxLength(kUserIdLength);
    // Other characters never reach the box; the length is checked on OK, with its message.
    txtUserID_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,6}")), txtUserID_));
    layout->addWidget(txtUserID_);
    auto* buttons = new QHBoxLayout;
    cmdOk_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    // OK is the default button, so Enter in the box presses it.
    cmdOk_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);
    connect(cmdOk_, &QPushButton::clicked, this, &UserIdWindow::store);
    // Cancel, like Esc, closes the dialog without writing anything.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    txtUserID_->selectAll();
    txtUserID_->setFocus();
}

void UserIdWindow::store() {
    if (StoreUserId(settings_, prompter_, txtUserID_->text().toStdString())) {
        accept();
        return;
    }
    // After a refusal the text is selected again, so the next typing replaces the rejected ID.
    txtUserID_->setFocus();
    txtUserID_->selectAll();
}

}  // namespace zephron::internet
