/*
 * Builds the rank-in dialog, which shows the lists a finished game entered and asks for a name for
 * the entry. The name box filters its own keys. For a short time after the dialog is shown, key
 * presses are swallowed. An auto-repeating key passes only if it was first pressed while the
 * dialog was open, so a key held down from the game does not type into the name. name() returns
 * the box text with its spaces trimmed.
 */
#include "players/ui/rankin_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "players/model/player_file.h"
#include "players/ui/file_dialog_window.h"

namespace zephron::players {

RankInWindow::RankInWindow(const RankInNotice& notice, std::function<void()> netRanking, QWidget* parent)
    : QDialog(parent, kNoCloseBox) {
    setObjectName(QStringLiteral("frmRankin"));
    setWindowTitle(QStringLiteral("ランクイン！"));
    auto* layout = new QVBoxLayout(this);
    allTime_ = new QLabel(QString::fromStdString(notice.allTimeLine()), this);
    allTime_->setObjectName(QStringLiteral("lblReki"));
    // Each rank line is shown only when the notice holds a rank for that list.
    allTime_->setVisible(notice.allTimeRank.has_value());
    ranking_ = new QLabel(QString::fromStdString(notice.rankingLine()), this);
    ranking_->setObjectName(QStringLiteral("lblNorm"));
    ranking_->setVisible(notice.rankingRank.has_value());
    layout->addWidget(allTime_);
    layout->addWidget(ranking_);
    layout->addWidget(new QLabel(QStringLiteral("名前を入力してください"), this));

    auto* nameRow = new QHBoxLayout;
    txtName_ = new QLineEdit(QString::fromStdString(notice.presetName), this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setMaxLength(kPlayerNameMaxChars);
    nameRow->addWidget(txtName_);
    nameRow->addWidget(new QLabel(QStringLiteral("（５文字まで）"), this));
    layout->addLayout(nameRow);

    auto* buttons = new QHBoxLayout;
    auto* net = new QPushButton(QStringLiteral("ｲﾝﾀｰﾈｯﾄﾗﾝｷﾝｸﾞに応募する"), this);
    net->setObjectName(QStringLiteral("cmdNetRanking"));
    // Without a callback the button is disabled, and the lambda still checks before calling.
    net->setEnabled(static_cast<bool>(netRanking));
    connect(net, &QPushButton::clicked, this, [netRanking] {
        if (netRanking)
            netRanking();
    });
    auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(txtName_, &QLineEdit::returnPressed, this, &QDialog::accept);
    buttons->addWidget(net);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    txtName_->selectAll();
    txtName_->setFocus();
    txtName_->installEventFilter(this);
}

void RankInWindow::showEvent(QShowEvent* event) {
    shown_.start();
    // The pressed keys are forgotten on each show, so a reopened dialog does not accept repeats of
    // keys pressed during an earlier showing.
    pressedHere_.clear();
    QDialog::showEvent(event);
}

bool RankInWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtName_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;  // ＯＫ and moving on to the buttons are never held back
        default:
            break;
    }
    if (key->isAutoRepeat())
        return !pressedHere_.contains(key->key());  // held since before the dialog opened
    // Until kLateKeyGuardMs has passed since showing, or if the timer never started, fresh presses
    // are eaten and not recorded. Their auto-repeats are therefore eaten as well.
    if (!shown_.isValid() || shown_.elapsed() < kLateKeyGuardMs)
        return true;
    pressedHere_.insert(key->key());
    return false;
}

std::string RankInWindow::name() const {
    return TrimSpaces(txtName_->text().toStdString());
}

}  // namespace zephron::players
