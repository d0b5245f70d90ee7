#include "kit/message_box_prompter.h"

#include <QMessageBox>

using namespace zephron::core;

namespace zephron::kit {
namespace {

// An icon value not listed shows no icon.
QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

// Builds a QMessageBox from a core Message, maps the core's icon and button sets onto Qt's, runs
// it modally and maps the pressed button back to a MessageAnswer.
MessageAnswer MessageBoxPrompter::ask(const Message& message) {
    // If the parent widget has been destroyed, the QPointer yields null and the box has no parent.
    QMessageBox box(parent_);
    // A message without a title carries the program's name, as every box of the game does.
    box.setWindowTitle(message.title.empty() ? QStringLiteral("ザルバト")
                                             : QString::fromStdString(message.title));
    box.setText(QString::fromStdString(message.text));
    box.setIcon(iconOf(message.icon));
    switch (message.buttons) {
        case MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // In both Yes/No sets, Enter answers No.
            box.setDefaultButton(QMessageBox::No);
            break;
        case MessageButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::No);
            break;
        case MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        // Any other button set gets a single OK.
        default:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            break;
    }
    // Without systemModal the modality is left at the dialog's default.
    if (message.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        // Any other result, OK included, counts as Ok.
        default:
            return MessageAnswer::Ok;
    }
}

}  // namespace zephron::kit
