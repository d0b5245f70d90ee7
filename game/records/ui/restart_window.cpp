/*
 * Shows a RestartSettingsModel as a fixed-size modal dialog: for each level a check box, a caption
 * and ten score boxes with ball 10 at the left, plus five buttons below. Each user edit of a box
 * is pushed to the model through textEdited, and when a box loses the focus leave() has the model
 * check it; the bulk buttons change the model and refresh() copies it back into every widget. 設定
 * hands the whole save to the model and closes the dialog only on Saved or CloseUnsaved. One event
 * filter on every box handles Enter, character filtering, select-on-focus and the focus-out check.
 */
#include "records/ui/restart_window.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include "kit/twips.h"
#include "kit/window_placement.h"

using namespace zephron::core;
using namespace zephron::kit;

namespace zephron::records {
namespace {

QLabel* caption(QWidget* parent, const QString& text, const QString& name, int left, int top, int width,
                int height) {
    auto* label = place(new QLabel(text, parent), name, left, top, width, height);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Index 0 is empty so ball n uses entry n.
const char* const kFullWidthNumbers[11] = {"", "１", "２", "３", "４", "５", "６", "７", "８", "９", "１０"};

constexpr int kLeft = 120;
constexpr int kCheckWidth = 840;
constexpr int kLevelWidth = 720;
constexpr int kBoxLeft = kLeft + kCheckWidth + kLevelWidth;
constexpr int kBoxWidth = 660;
constexpr int kRowTop = 660;
constexpr int kRowHeight = 330;

// Ball 10 stands at the left, ball 1 at the right.
constexpr int boxLeft(int ball) {
    // boxLeft(10) is 1680 and boxLeft(1) is 7620.
    return kBoxLeft + (10 - ball) * kBoxWidth;
}

}  // namespace

RestartWindow::RestartWindow(RestartSettingsModel& model, Prompter& prompter, Settings& settings,
                             SettingsReadOptions reread, const QString& helpPage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      model_(model),
      prompter_(prompter),
      settings_(settings),
      reread_(reread) {
    setObjectName(QStringLiteral("frmRestart"));
    setWindowTitle(QString::fromUtf8(kRestartDialogTitle));
    setModal(true);
    // 7620 + 660 + 120 gives a width of 8400; the height is 660 + 3300 + 780 = 4740.
    const int width = boxLeft(1) + kBoxWidth + 120;
    setFixedSize(px(width), px(kRowTop + 10 * kRowHeight + 780));

    caption(this, QStringLiteral("有効・無効"), QStringLiteral("lblYuko"), kLeft, 360, kCheckWidth, 270);
    caption(this, QStringLiteral("レベル別"), QStringLiteral("lblLevel"), kLeft + kCheckWidth, 360,
            kLevelWidth, 270);
    auto* balls = caption(this, QStringLiteral("球数（球目）"), QStringLiteral("lblKyusu"), kBoxLeft, 90,
                          10 * kBoxWidth, 270);
    balls->setFrameStyle(QFrame::Box | QFrame::Plain);
    for (int ball = 1; ball <= 10; ++ball) {
        caption(this, QString::fromUtf8(kFullWidthNumbers[ball]), QStringLiteral("lblBall_%1").arg(ball),
                boxLeft(ball), 360, kBoxWidth, 270);
    }

    // Created row by row, left to right, which is also the order Tab and Enter move in.
    for (int level = 1; level <= 10; ++level) {
        const int top = kRowTop + (level - 1) * kRowHeight;
        chkLevel_[level] = place(new QCheckBox(this), QStringLiteral("chkLevel_%1").arg(level),
                                 kLeft + (kCheckWidth - 240) / 2, top, 300, kRowHeight);
        connect(chkLevel_[level], &QCheckBox::toggled, this,
                [this, level](bool on) { model_.setLevelOn(level, on); });
        caption(this, QStringLiteral("レベル%1").arg(level), QStringLiteral("lblLevel_%1").arg(level),
                kLeft + kCheckWidth, top, kLevelWidth, kRowHeight);
        // Counting down creates ball 10's box first, matching its place at the left.
        for (int ball = 10; ball >= 1; --ball) {
            QLineEdit* box =
                place(new QLineEdit(this), QStringLiteral("txtTokuten_%1_%2").arg(ball).arg(level),
                      boxLeft(ball) + 30, top + 30, kBoxWidth - 60, kRowHeight - 60);
            box->setMaxLength(RestartSettingsModel::kMaxBoxCharacters);
            box->setAlignment(Qt::AlignRight);
            box->installEventFilter(this);
            // textEdited fires only for user edits, not for setText, so refresh() and leave() do
            // not write back into the model through this connection.
            connect(box, &QLineEdit::textEdited, this,
                    [this, level, ball](const QString& t) { model_.setBox(level, ball, t.toStdString()); });
            txtTokuten_[level][ball] = box;
        }
    }

    const int buttonTop = kRowTop + 10 * kRowHeight + 240;
    // Five buttons with four 120-twip gaps across the width less both margins: (8400 - 240 - 480)
    // / 5 = 1536 each, so button n starts at 120 + 1656·n.
    const int buttonWidth = (width - 240 - 4 * 120) / 5;
    const auto button = [&](const char* caption, const char* name, int n) {
        auto* b = place(new QPushButton(QString::fromUtf8(caption), this), QString::fromLatin1(name),
                        kLeft + n * (buttonWidth + 120), buttonTop, buttonWidth, 420);
        b->setAutoDefault(false);
        return b;
    };
    cmdYuko_ = button("全レベル有効", "cmdYuko", 0);
    cmdMukou_ = button("全レベル無効", "cmdMukou", 1);
    cmdClear_ = button("点数をクリア", "cmdClear", 2);
    cmdSettei_ = button("設定", "cmdSettei", 3);
    cmdHelp_ = button("ヘルプ", "cmdHelp", 4);
    cmdHelp_->setEnabled(!helpPage.isEmpty() && QFileInfo::exists(helpPage));

    connect(cmdYuko_, &QPushButton::clicked, this, [this] {
        model_.enableAll();
        refresh();
    });
    connect(cmdMukou_, &QPushButton::clicked, this, [this] {
        model_.disableAll();
        refresh();
    });
    connect(cmdClear_, &QPushButton::clicked, this, [this] {
        model_.clearScores();
        refresh();
    });
    connect(cmdSettei_, &QPushButton::clicked, this, &RestartWindow::settei);
    connect(cmdHelp_, &QPushButton::clicked, this,
            [helpPage] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpPage)); });

    refresh();
    CentreOnScreen(this);
}

void RestartWindow::refresh() {
    for (int level = 1; level <= 10; ++level) {
        // If the state changes, toggled passes the value just read back to setLevelOn, which
        // leaves the model as it was.
        chkLevel_[level]->setChecked(model_.levelOn(level));
        for (int ball = 1; ball <= 10; ++ball)
            txtTokuten_[level][ball]->setText(QString::fromStdString(model_.box(level, ball)));
    }
}

// A box that loses the focus is checked at once; out of range, the focus comes back to it.
void RestartWindow::leave(int level, int ball) {
    QLineEdit* box = txtTokuten_[level][ball];
    // The text is pushed again first so the check sees exactly what the box shows.
    model_.setBox(level, ball, box->text().toStdString());
    const std::optional<Message> error = model_.leaveBox(level, ball);
    // Written back because leaveBox may have replaced unparseable text with "0".
    box->setText(QString::fromStdString(model_.box(level, ball)));
    if (!error)
        return;
    // While the prompt runs and the focus is forced back, other boxes lose the focus with an
    // ordinary reason; checking_ stops those FocusOut events from starting a second check. When
    // the user tabs from a bad box to the next one, moving the focus back makes that next box lose
    // it, and without the flag it would be checked too.
    checking_ = true;
    prompter_.ask(*error);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    checking_ = false;
}

void RestartWindow::settei() {
    // result_ keeps the outcome; on StayOpen nothing closes.
    result_ = model_.settei(prompter_, settings_, reread_);
    if (result_ == RestartSettingsModel::Result::Saved)
        accept();
    else if (result_ == RestartSettingsModel::Result::CloseUnsaved)
        reject();
}

bool RestartWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr)
        return QDialog::eventFilter(watched, event);
    int level = 0;
    int ball = 0;
    // Finds the box's level and ball by scanning the grid; level stays 0 for a line edit not in
    // it, which the focus-out check then skips.
    for (int l = 1; l <= 10 && level == 0; ++l) {
        for (int b = 1; b <= 10; ++b) {
            if (txtTokuten_[l][b] == box) {
                level = l;
                ball = b;
                break;
            }
        }
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Moving the focus on Enter triggers the focus-out check of the box being left.
                focusNextChild();
                return true;
            }
            // Typed characters are filtered; editing and moving keys without text pass.
            const QString typed = key->text();
            // Keys without text and control characters below 0x20, such as Backspace, pass; any
            // other first character must be accepted, so "7" passes and "a" or "-" is swallowed.
            if (!typed.isEmpty() && typed[0].unicode() >= 0x20 &&
                !RestartSettingsModel::AcceptsCharacter(static_cast<char32_t>(typed.toUcs4().value(0))))
                return true;
            break;
        }
        case QEvent::FocusIn:
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or a popup is no leaving of the box.
            if (!checking_ && isVisible() && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason && level != 0)
                leave(level, ball);
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zephron::records
