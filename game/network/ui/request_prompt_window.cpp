/*
 * Builds the prompt shown when a match request arrives. It has four labels: the first is replaced
 * by the requester in blue, and the fourth starts empty in red. はい and いいえ answer the session's
 * request with true or false.
 */
#include "network/ui/request_prompt_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/window_placement.h"
#include "network/model/match_session.h"

namespace zephron::network {

RequestPromptWindow::RequestPromptWindow(MatchSession& session, const QString& requester, QWidget* parent)
    : FixedDialog(parent) {
    setObjectName("frmHentou");
    setWindowTitle(QStringLiteral("対戦の申し込み"));
    auto* layout = new QVBoxLayout(this);
    const char* texts[] = {"", "より対戦の申し込みが来ました。", "対戦を受けますか？", ""};
    for (int i = 0; i < 4; ++i) {
        label_[i] = new QLabel(QString::fromUtf8(texts[i]), this);
        label_[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        layout->addWidget(label_[i]);
    }
    label_[0]->setText(requester);
    label_[0]->setStyleSheet(QStringLiteral("color: blue"));
    label_[3]->setStyleSheet(QStringLiteral("color: red"));
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("はい"), this);
    yes->setObjectName("cmdYes");
    auto* no = new QPushButton(QStringLiteral("いいえ"), this);
    no->setObjectName("cmdNo");
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    // The session is captured by reference, so it must outlive the window.
    connect(yes, &QPushButton::clicked, this, [&session] { session.answerRequest(true); });
    connect(no, &QPushButton::clicked, this, [&session] { session.answerRequest(false); });
    kit::CentreOnScreen(this);
}

}  // namespace zephron::network
