/*
 * Converts text between std::string and QString as UTF-8 and shows the program's messages as
 * message boxes that do not block the caller. OpenMessageBox opens an application-modal
 * QMessageBox that deletes itself when closed and passes one Answer to the callback when the box
 * finishes. A message with DeleteOrKeep buttons is sent to a separate four-button box instead.
 * Button captions are set here, so they come out in Japanese whatever Qt's own translations say.
 */
#include "setup/ui/message_boxes.h"

#include <map>
#include <memory>

#include <QMessageBox>
#include <QPushButton>

namespace zephron::setup {

// Passing the size means the string needs no terminator and keeps any embedded null characters.
QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStdString(const QString& text) {
    return text.toStdString();
}

namespace {

// frmCustomDlg: the shared-file question with its four answers and no title-bar buttons.
void OpenDeleteOrKeepBox(QWidget* parent, const Message& message, std::function<void(Answer)> answered) {
    auto* box = new QMessageBox(parent);
    box->setObjectName("frmCustomDlg");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box->setWindowTitle(ToQString(message.title));
    box->setText(ToQString(message.text));
    box->setIcon(QMessageBox::Question);
    const std::pair<const char*, Answer> buttons[] = {{"はい(&Y)", Answer::Yes},
                                                      {"いいえ(&N)", Answer::No},
                                                      {"すべて削除(&D)", Answer::DeleteAll},
                                                      {"すべて保存(&A)", Answer::KeepAll}};
    // The map is shared so the finished handler, which outlives this function, can turn the
    // clicked button back into its Answer.
    auto answers = std::make_shared<std::map<QAbstractButton*, Answer>>();
    for (const auto& [caption, answer] : buttons) {
        QPushButton* button = box->addButton(QString::fromUtf8(caption), QMessageBox::ActionRole);
        (*answers)[button] = answer;
        // No is the default button, so pressing Return answers No.
        if (answer == Answer::No) {
            box->setDefaultButton(button);
        }
    }
    // finished is emitted however the box closes; with no clicked button the lookup fails and the
    // answer is No.
    QObject::connect(box, &QMessageBox::finished, box, [box, answers, answered = std::move(answered)](int) {
        const auto found = answers->find(box->clickedButton());
        answered(found == answers->end() ? Answer::No : found->second);
    });
    // open() returns at once and the answer arrives later through the callback; raise and
    // activateWindow bring the box in front of the setup windows.
    box->open();
    box->raise();
    box->activateWindow();
}

}  // namespace

void OpenMessageBox(QWidget* parent, const Message& message, std::function<void(Answer)> answered) {
    if (message.buttons == Buttons::DeleteOrKeep) {
        OpenDeleteOrKeepBox(parent, message, std::move(answered));
        return;
    }
    auto* box = new QMessageBox(parent);
    box->setObjectName("setupMessageBox");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowTitle(ToQString(message.title));
    box->setText(ToQString(message.text));
    switch (message.icon) {
        case Icon::Information:
            box->setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box->setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box->setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box->setIcon(QMessageBox::Question);
            break;
    }
    switch (message.buttons) {
        case Buttons::Ok:
            box->setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box->setDefaultButton(QMessageBox::Ok);
            break;
        case Buttons::YesNo:
        case Buttons::DeleteOrKeep:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(QMessageBox::No);
            break;
    }
    // Japanese captions whatever Qt's own translations say.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Yes, "はい(&Y)"},
        {QMessageBox::No, "いいえ(&N)"},
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "キャンセル"}};
    for (const auto& [which, caption] : captions) {
        // button() is null for a standard button that this box does not have, so only the buttons
        // shown are relabelled.
        if (QAbstractButton* button = box->button(which)) {
            button->setText(QString::fromUtf8(caption));
        }
    }
    const Buttons buttons = message.buttons;
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answered = std::move(answered)](int) {
        const QMessageBox::StandardButton pressed = box->standardButton(box->clickedButton());
        // This is the answer when neither Yes nor Ok was pressed: No for a Yes/No box, Ok for an
        // Ok box and Cancel otherwise. For example, an Ok/Cancel box closed with Cancel gives
        // Cancel, and pressing its Ok gives Ok.
        Answer answer =
            buttons == Buttons::YesNo ? Answer::No : (buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel);
        if (pressed == QMessageBox::Yes) {
            answer = Answer::Yes;
        } else if (pressed == QMessageBox::Ok) {
            answer = Answer::Ok;
        }
        answered(answer);
    });
    box->open();
    box->raise();
    box->activateWindow();
}

}  // namespace zephron::setup
