/*
 * Builds the two dialogs of the condition exchange. ConditionsWindow collects batting order, both
 * handicaps, pitching points and a message, and passes them to MatchSession::sendConditions only
 * after both handicap boxes pass CheckHandicapText. The same check also runs, queued, when the
 * focus leaves a box, and checking_ keeps the two paths from prompting at once.
 * ConfirmConditionsWindow is filled from ReceivedConditions, shows the ConditionsProblem reason
 * when there is one, and sends the yes or no answer with its own message.
 */
#include "network/ui/conditions_windows.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/window_placement.h"

namespace zephron::network {
namespace {

// A label coloured through its style sheet; a colour name such as "blue" gives "color: blue".
QLabel* coloured(const QString& text, const char* colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(colour)));
    return label;
}

// A sunken, framed, centred value cell at least 60 pixels wide; the object name lets each cell be
// found by name, e.g. lblHandy_2 for the opponent's handicap.
QLabel* cell(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(60);
    return label;
}

const QString kMessageCaption = QStringLiteral("相手にメッセージが送れます(100文字以内)");

}  // namespace

MessageBox100::MessageBox100(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("txtKomento");
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = toPlainText();
        // setPlainText below fires textChanged again; that second call sees text within the limit
        // and returns here, so the trim runs once.
        if (text.size() <= static_cast<int>(kMaxMessageCharacters))
            return;
        // The cursor position is taken before the text is replaced, then clamped: with a limit of
        // 100, a paste leaving the cursor at 130 puts it back at 100, the end of the kept text.
        QTextCursor cursor = textCursor();
        const int at = cursor.position();
        setPlainText(text.left(static_cast<int>(kMaxMessageCharacters)));
        cursor.setPosition(std::min(at, static_cast<int>(kMaxMessageCharacters)));
        setTextCursor(cursor);
    });
}

// Grid rows: 0 the batting order, 1 and 2 the handicap boxes (index 0 this side's, 1 the
// opponent's), 3 the pitching points. Cancel stops the match with no further question.
ConditionsWindow::ConditionsWindow(MatchSession& session, core::Prompter& prompter, QWidget* parent)
    : FixedDialog(parent), session_(session), prompter_(prompter) {
    setObjectName("frmTaisenJoken2");
    setWindowTitle(QStringLiteral("対戦条件の決定"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("対戦条件を決めて下さい"), this));
    auto* grid = new QGridLayout;
    cboSeme_ = new QComboBox(this);
    cboSeme_->setObjectName("cboSeme");
    // Item order matters: conditions() treats index 0 as the requester batting first.
    cboSeme_->addItems({QString::fromUtf8(kBatsFirst), QString::fromUtf8(kBatsSecond)});
    grid->addWidget(new QLabel(QStringLiteral("あなたの攻め"), this), 0, 0);
    grid->addWidget(cboSeme_, 0, 1);
    const QString captions[] = {QStringLiteral("あなたのハンデ"), QStringLiteral("相手のハンデ")};
    for (int i = 0; i < 2; ++i) {
        // Each box starts at "0"; the validator admits only digits or empty text, at most four, so
        // up to 9999 can be typed; the range shown beside it is left to CheckHandicapText.
        txtHandy_[i] = new QLineEdit(QStringLiteral("0"), this);
        txtHandy_[i]->setObjectName(QStringLiteral("txtHandy_%1").arg(i));
        txtHandy_[i]->setMaxLength(4);
        txtHandy_[i]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtHandy_[i]));
        txtHandy_[i]->installEventFilter(this);
        grid->addWidget(new QLabel(captions[i], this), 1 + i, 0);
        grid->addWidget(txtHandy_[i], 1 + i, 1);
        grid->addWidget(new QLabel(QStringLiteral("(0～1000)"), this), 1 + i, 2);
    }
    cboPoint_ = new QComboBox(this);
    cboPoint_->setObjectName("cboPoint");
    for (int p : PitchingPointChoices())
        cboPoint_->addItem(QString::number(p));
    grid->addWidget(new QLabel(QStringLiteral("ピッチングポイント"), this), 3, 0);
    grid->addWidget(cboPoint_, 3, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(kMessageCaption, this));
    txtKomento_ = new MessageBox100(this);
    layout->addWidget(txtKomento_);
    auto* buttons = new QHBoxLayout;
    cmdOk_ = new QPushButton(QStringLiteral("決定"), this);
    cmdOk_->setObjectName("cmdOk");
    cmdCancel_ = new QPushButton(QStringLiteral("対戦をやめる"), this);
    cmdCancel_->setObjectName("cmdCancel");
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);
    connect(cmdOk_, &QPushButton::clicked, this, &ConditionsWindow::decide);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { session_.stopMatch(); });
    kit::CentreOnScreen(this);
}

void ConditionsWindow::setButtonsEnabled(bool enabled) {
    cmdOk_->setEnabled(enabled);
    cmdCancel_->setEnabled(enabled);
}

// Reads the controls as they stand; an empty handicap box gives 0, since QString::toInt returns 0
// for text it cannot parse.
MatchConditions ConditionsWindow::conditions() const {
    MatchConditions c;
    c.requesterBatsFirst = cboSeme_->currentIndex() == 0;
    c.requesterHandicap = txtHandy_[0]->text().toInt();
    c.requestedHandicap = txtHandy_[1]->text().toInt();
    c.points = cboPoint_->currentText().toInt();
    c.message = txtKomento_->toPlainText().toStdString();
    return c;
}

// Box 0 is checked before box 1 and the first refusal stops here, so nothing is sent while a box
// is refused or a prompt is up.
void ConditionsWindow::decide() {
    for (int i = 0; i < 2; ++i) {
        if (!checkHandicap(i))
            return;
    }
    session_.sendConditions(conditions());
}

bool ConditionsWindow::checkHandicap(int i) {
    // One box at a time: leaving a box and pressing 決定 may both ask while a box is up.
    if (checking_)
        return false;
    QLineEdit* box = txtHandy_[i];
    const HandicapCheck check = CheckHandicapText(box->text().toStdString());
    if (!check.error)
        return true;
    // The flag covers the prompt and the focus moves after it, so the FocusOut these cause in the
    // box is not checked a second time.
    checking_ = true;
    prompter_.ask(*check.error);
    // Depending on CheckHandicapText the refused text is replaced by 0 or kept for correction;
    // either way it is selected so typing replaces it.
    if (check.resetToZero)
        box->setText(QStringLiteral("0"));
    box->setFocus();
    box->selectAll();
    checking_ = false;
    return false;
}

bool ConditionsWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != txtHandy_[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            // Queued so the selection is made after the event that gave the focus has been
            // handled.
            QMetaObject::invokeMethod(txtHandy_[i], &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut && !checking_) {
            // Switching to another window is no leaving of the box.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // The check is queued, so it runs once the focus has moved on and not inside the focus
            // event.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(
                    this, [this, i] { checkHandicap(i); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return or Enter moves to the next control and is consumed, so it goes no further to
            // the dialog; the move itself makes a FocusOut, which runs the check.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    }
    return FixedDialog::eventFilter(watched, event);
}

// The session is captured by reference in the button handlers, so it must outlive this window; はい
// starts disabled and only fill enables it.
ConfirmConditionsWindow::ConfirmConditionsWindow(MatchSession& session, QWidget* parent)
    : FixedDialog(parent) {
    setObjectName("frmTaisenJoken");
    setWindowTitle(QStringLiteral("対戦条件の決定"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("攻め"), this), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("ハンデ"), this), 0, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Point"), this), 0, 3, Qt::AlignCenter);
    grid->addWidget(coloured(QStringLiteral("あなた"), "blue", this), 1, 0);
    grid->addWidget(coloured(QStringLiteral("相手"), "red", this), 2, 0);
    for (int row = 0; row < 2; ++row) {
        lblSeme_[row] = cell(QStringLiteral("lblSeme_%1").arg(row + 1), this);
        lblHandy_[row] = cell(QStringLiteral("lblHandy_%1").arg(row + 1), this);
        lblPoint_[row] = cell(QStringLiteral("lblPoint_%1").arg(row + 1), this);
        grid->addWidget(lblSeme_[row], row + 1, 1);
        grid->addWidget(lblHandy_[row], row + 1, 2);
        grid->addWidget(lblPoint_[row], row + 1, 3);
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(kMessageCaption, this));
    txtKomento_ = new MessageBox100(this);
    layout->addWidget(txtKomento_);
    lblRiyu_ = coloured(QString(), "red", this);
    lblRiyu_->setObjectName("lblRiyu");
    lblRiyu_->setWordWrap(true);
    lblRiyu_->hide();
    layout->addWidget(lblRiyu_);
    layout->addWidget(new QLabel(QStringLiteral("この条件でよろしいですか？"), this));
    auto* buttons = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("はい"), this);
    yes->setObjectName("cmdYes");
    yes->setEnabled(false);
    cmdYes_ = yes;
    auto* no = new QPushButton(QStringLiteral("いいえ"), this);
    no->setObjectName("cmdNo");
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this,
            [this, &session] { session.answerConditions(true, txtKomento_->toPlainText().toStdString()); });
    connect(no, &QPushButton::clicked, this,
            [this, &session] { session.answerConditions(false, txtKomento_->toPlainText().toStdString()); });
    kit::CentreOnScreen(this);
}

// Row 1 is this side, row 2 the opponent; both point cells show the one pointsText. はい needs no
// problem and complete conditions, so incomplete ones show no reason yet cannot be accepted.
void ConfirmConditionsWindow::fill(const ReceivedConditions& c) {
    lblSeme_[0]->setText(QString::fromStdString(c.ownOrder));
    lblSeme_[1]->setText(QString::fromStdString(c.opponentOrder));
    lblHandy_[0]->setText(QString::fromStdString(c.ownHandicapText));
    lblHandy_[1]->setText(QString::fromStdString(c.opponentHandicapText));
    lblPoint_[0]->setText(QString::fromStdString(c.pointsText));
    lblPoint_[1]->setText(QString::fromStdString(c.pointsText));
    const auto problem = ConditionsProblem(c);
    lblRiyu_->setText(problem ? QString::fromStdString(*problem) : QString());
    lblRiyu_->setVisible(problem.has_value());
    cmdYes_->setEnabled(!problem && ConditionsComplete(c));
    if (c.message != shownMessage_) {
        shownMessage_ = c.message;
        txtKomento_->setPlainText(QString::fromStdString(c.message));
    }
}

}  // namespace zephron::network
