#include "setup/ui/message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

namespace zephron::setup {

QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStdString(const QString& text) {
    return text.toStdString();
}

void OpenMessageBox(QWidget* parent, const Message& message, std::function<void(Answer)> answered) {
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
        if (QAbstractButton* button = box->button(which)) {
            button->setText(QString::fromUtf8(caption));
        }
    }
    const Buttons buttons = message.buttons;
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answered = std::move(answered)](int) {
        const QMessageBox::StandardButton pressed = box->standardButton(box->clickedButton());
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
