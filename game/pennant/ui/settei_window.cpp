/*
 * Runs the batting order and level draw as a chain of timed steps. start() schedules setUp, which
 * fills the boxes from LevelLottery and then takes one of three paths: manual level choice, one
 * shared level followed by the comments, or a row-by-row draw. Every delay goes through after(),
 * which records the scheduler id and skips the step once stopped_ is set, so stop() ends the whole
 * chain. In the row-by-row path each row is drawn, animated, offered a redraw and finished in
 * turn, until finish() enables プレイボール and メモ.
 */
#include "pennant/ui/settei_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include "pennant/model/pennant_rules.h"
#include "pennant/ui/league_widgets.h"
#include "pennant/ui/reel_window.h"

namespace zephron::pennant {
namespace {

// Delay between two entries of a spinning box. Three rounds of n entries take 3·n·30 ms; for
// example, 5 levels give 15 steps, or 450 ms.
constexpr int kSpinStepMs = 30;
// Background of a level box while it spins; finishRow paints a settled row's box with
// kSettledColour. Both values are given to PaintBox in bgr order.
constexpr std::uint32_t kSpinColour = 0xC0FFFF;
constexpr std::uint32_t kSettledColour = 0xFFFFC0;
// Text of every comment box until spinComment writes a drawn comment.
const char* const kNoComment = "------------------------------";

// Colours a widget through its style sheet, after BgrColour has turned the value into a colour
// name.
void PaintBox(QWidget* box, std::uint32_t bgr) {
    box->setStyleSheet(QStringLiteral("background-color: %1;").arg(BgrColour(bgr).name()));
}

}  // namespace

// Builds the header, ten rows of widgets and the button row. The boxes start empty and disabled,
// and only setUp fills them. participants_ is read from the lottery before lottery_.setUp() runs,
// and it decides which comment boxes are enabled.
SetteiWindow::SetteiWindow(LevelLottery& lottery, const PennantState& state,
                           std::vector<std::string> comments, core::Scheduler& scheduler,
                           core::Prompter& prompter, Hooks hooks, QWidget* parent)
    : QDialog(parent),
      lottery_(lottery),
      state_(state),
      comments_(std::move(comments)),
      scheduler_(scheduler),
      prompter_(prompter),
      hooks_(std::move(hooks)),
      participants_(static_cast<int>(lottery.participants().size())) {
    setWindowTitle(QStringLiteral("打順・レベルの設定"));
    setObjectName(QStringLiteral("frmP_Settei"));
    auto* grid = new QGridLayout(this);
    // Seven captions for columns 0 to 6; column 7 of the header holds lblHosei_, which is shown
    // only while corrections are active.
    const char* captions[] = {"", "名前", "レベル", "補正率", "補正", "再抽選残", "フリーハンデ"};
    for (int c = 0; c < 7; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(captions[c])), 0, c);
    lblHosei_ = new QLabel(QStringLiteral("補正有り"));
    lblHosei_->setObjectName(QStringLiteral("lblHosei"));
    PaintLabel(lblHosei_, QColor(255, 0, 0));
    lblHosei_->hide();
    grid->addWidget(lblHosei_, 0, 7);

    for (int row = 0; row < 10; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // Rows 1 to 9 are numbered with FullWidthDigits; row 10 gets a plain "10".
        grid->addWidget(new QLabel(row < 9 ? Q(FullWidthDigits(row + 1)) : QStringLiteral("10")), row + 1, 0);
        cboName_[r] = new QComboBox;
        cboName_[r]->setObjectName(QStringLiteral("cboName_%1").arg(row));
        cboLevel_[r] = new QComboBox;
        cboLevel_[r]->setObjectName(QStringLiteral("cboLevel_%1").arg(row));
        lblHoseiRitsu_[r] = new QLabel;
        lblHosei2_[r] = new QLabel;
        lblCyusen_[r] = new QLabel;
        txtKomento_[r] = new QLineEdit(QString::fromUtf8(kNoComment));
        txtKomento_[r]->setReadOnly(true);
        txtKomento_[r]->setMinimumWidth(260);
        for (QComboBox* box : {cboName_[r], cboLevel_[r]})
            box->setEnabled(false);
        grid->addWidget(cboName_[r], row + 1, 1);
        grid->addWidget(cboLevel_[r], row + 1, 2);
        grid->addWidget(lblHoseiRitsu_[r], row + 1, 3);
        grid->addWidget(lblHosei2_[r], row + 1, 4);
        grid->addWidget(lblCyusen_[r], row + 1, 5);
        // The comment spans two columns, so it also lies under the 補正有り label.
        grid->addWidget(txtKomento_[r], row + 1, 6, 1, 2);
        txtKomento_[r]->setEnabled(row < participants_);
        // activated is emitted only for user picks, so programmatic index changes never reach
        // nameChosen.
        connect(cboName_[r], &QComboBox::activated, this, [this, row](int index) { nameChosen(row, index); });
        connect(cboLevel_[r], &QComboBox::activated, this, [this, row](int index) {
            // A level picked before finish is ignored. Level boxes are only enabled in manual
            // mode, where finish runs at once, so this is where a manual pick reaches the lottery.
            if (finished_)
                lottery_.chooseLevel(row, index);
        });
    }

    auto* buttons = new QHBoxLayout;
    playBall_ = new QPushButton(QStringLiteral("プレイボール"));
    playBall_->setObjectName(QStringLiteral("cmdPlayBall"));
    memo_ = new QPushButton(QStringLiteral("メモ"));
    memo_->setObjectName(QStringLiteral("cmdMemo"));
    back_ = new QPushButton(QStringLiteral("戻る"));
    back_->setObjectName(QStringLiteral("cmdBack"));
    // Until finish, only 戻る can be used.
    playBall_->setEnabled(false);
    memo_->setEnabled(false);
    buttons->addStretch();
    for (QPushButton* b : {playBall_, memo_, back_}) {
        // No button takes Return by auto default; finish makes プレイボール the default once it is
        // enabled.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 11, 0, 1, 8);
    // Both closing buttons stop the chain first, so no scheduled step touches the window after
    // accept or reject.
    connect(playBall_, &QPushButton::clicked, this, [this] {
        stop();
        accept();
    });
    connect(back_, &QPushButton::clicked, this, [this] {
        stop();
        reject();
    });
    connect(memo_, &QPushButton::clicked, this, [this] {
        if (hooks_.toggleMemo)
            hooks_.toggleMemo();
    });
}

// Cancels outstanding steps and an open reel window, as closing does.
SetteiWindow::~SetteiWindow() {
    stop();
}

void SetteiWindow::closeEvent(QCloseEvent* event) {
    stop();
    QDialog::closeEvent(event);
}

// Schedules step after ms and keeps its id for stop(). Nothing is scheduled once the window is
// stopped, and a step that still fires after stop() is skipped by the inner check. Ids are not
// removed when their step runs; pending_ only empties in stop().
void SetteiWindow::after(int ms, std::function<void()> step) {
    if (stopped_)
        return;
    pending_.push_back(scheduler_.after(ms, [this, step = std::move(step)] {
        if (!stopped_)
            step();
    }));
}

// reel_ is a QPointer, so it reads null once the self-deleting reel has closed, and deleting null
// does nothing.
void SetteiWindow::stop() {
    stopped_ = true;
    for (core::Scheduler::Id id : pending_)
        scheduler_.cancel(id);
    pending_.clear();
    delete reel_;
}

// A per-player draw waits 100 ms before setUp; a shared level waits only 1 ms.
void SetteiWindow::start() {
    after(lottery_.perPlayer() ? 100 : 1, [this] { setUp(); });
}

// Copies one lottery row into its widgets: the participant index into the name box, levelPosition
// into the level box, the remaining redraws (or "---" when the lottery gives none), and the
// participant's percent while corrections apply. rendering_ is raised around these writes so that
// nameChosen ignores them.
void SetteiWindow::showRow(int row) {
    const auto r = static_cast<std::size_t>(row);
    const LotteryRow& lr = lottery_.rows()[r];
    rendering_ = true;
    cboName_[r]->setCurrentIndex(lr.participant);
    cboLevel_[r]->setCurrentIndex(lr.levelPosition);
    if (const auto left = lottery_.redrawsShown(row))
        lblCyusen_[r]->setText(QString::number(*left));
    else
        lblCyusen_[r]->setText(QStringLiteral("---"));
    if (lottery_.correctionsActive()) {
        ShowCorrectionPercent(lblHoseiRitsu_[r],
                              lottery_.corrections()[static_cast<std::size_t>(lr.participant)].percent);
    }
    rendering_ = false;
}

// Every level box gets the level list, even rows beyond participants_, because a shared level is
// shown in all ten boxes. Names and showRow go only to the participants' rows.
void SetteiWindow::setUp() {
    lottery_.setUp();
    QStringList names;
    for (const LotteryParticipant& p : lottery_.participants())
        names << Q(p.name);
    QStringList levels;
    for (int i = 0; i < state_.levelCount; ++i)
        levels << Q(LotteryLevelText(state_.levelList[static_cast<std::size_t>(i)]));
    for (int row = 0; row < 10; ++row) {
        const auto r = static_cast<std::size_t>(row);
        cboName_[r]->setEnabled(row < participants_);
        cboLevel_[r]->addItems(levels);
        if (row < participants_) {
            cboName_[r]->addItems(names);
            showRow(row);
        }
    }
    lblHosei_->setVisible(lottery_.correctionsActive());

    // Manual levels: the participants' level boxes are opened for choice, and the draw ends at
    // once without animation.
    if (lottery_.manualLevels()) {
        for (int row = 0; row < participants_; ++row)
            cboLevel_[static_cast<std::size_t>(row)]->setEnabled(true);
        finish();
        return;
    }
    if (!lottery_.perPlayer()) {
        // Everyone plays one level: all boxes show it; then the comments row by row.
        const auto showLevel = [this](std::function<void()> then) {
            if (lottery_.graphical())
                drawOnReel(0, std::move(then));
            else
                spinLevel(-1, 0, std::move(then));
        };
        showLevel([this] {
            // With no comment list there is nothing to spin, so the draw ends right after the
            // level.
            if (comments_.empty()) {
                finish();
                return;
            }
            // next holds itself through a shared pointer so that each row's step can schedule the
            // following row. Each row is settled, its comment spun, and after a one-second pause
            // the next row starts, until participants_ is reached.
            auto next = std::make_shared<std::function<void(int)>>();
            *next = [this, next](int row) {
                if (row >= participants_) {
                    finish();
                    return;
                }
                lottery_.settleRow(row);
                spinComment(row, 0, [this, next, row] { after(1000, [next, row] { (*next)(row + 1); }); });
            };
            after(500, [next] { (*next)(0); });
        });
        return;
    }
    // Per player: settle draws one row at a time, starting a second after set-up.
    after(1000, [this] { settle(0); });
}

// Three rounds through every entry, 30 ms each; `row` −1 spins every box together.
void SetteiWindow::spinLevel(int row, int shown, std::function<void()> then) {
    // shown counts steps. While shown is below 3·n the boxes show entry shown % n; for example,
    // with n = 4 they show 0,1,2,3,0,…,3 over 12 steps, and the 13th call sets the drawn position.
    // With n = 0 the final positions are set at once.
    const int n = state_.levelCount;
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? 9 : row;
    if (shown < 3 * n) {
        for (int r = first; r <= last; ++r) {
            PaintBox(cboLevel_[static_cast<std::size_t>(r)], kSpinColour);
            cboLevel_[static_cast<std::size_t>(r)]->setCurrentIndex(shown % n);
        }
        after(kSpinStepMs, [this, row, shown, then = std::move(then)]() mutable {
            spinLevel(row, shown + 1, std::move(then));
        });
        return;
    }
    // Rows beyond participants_ have no lottery row, so they take row 0's drawn position (0 when
    // there are no rows). This matters when all ten boxes spin together.
    for (int r = first; r <= last; ++r) {
        const int position = r < participants_ ? lottery_.rows()[static_cast<std::size_t>(r)].drawnPosition
                             : lottery_.rows().empty() ? 0
                                                       : lottery_.rows()[0].drawnPosition;
        cboLevel_[static_cast<std::size_t>(r)]->setCurrentIndex(position);
    }
    then();
}

void SetteiWindow::spinComment(int row, int shown, std::function<void()> then) {
    const auto r = static_cast<std::size_t>(row);
    const int c = static_cast<int>(comments_.size());
    const auto& chosen = lottery_.rows()[r].comment;
    // No comments, or none drawn for this row: the continuation runs at once.
    if (c == 0 || !chosen) {
        then();
        return;
    }
    // Same three rounds as the levels; for example, 10 comments give 30 steps, or 900 ms.
    if (shown < 3 * c) {
        txtKomento_[r]->setText(Q(comments_[static_cast<std::size_t>(shown % c)]));
        after(kSpinStepMs, [this, row, shown, then = std::move(then)]() mutable {
            spinComment(row, shown + 1, std::move(then));
        });
        return;
    }
    txtKomento_[r]->setText(Q(comments_[static_cast<std::size_t>(*chosen)]));
    // The drawn comment stays for half a second per player, or a full second for a shared level,
    // before the continuation.
    after(lottery_.perPlayer() ? 500 : 1000, std::move(then));
}

// settleRow draws the row first. The reel path then spins the comment, opens the reel and asks the
// graphical redraw question. The box path spins the comment and the level, pauses half a second,
// walks the correction from the drawn position and asks about a redraw. Both paths end in
// finishRow, which schedules settle(row + 1); past the last participant, finish runs.
void SetteiWindow::settle(int row) {
    if (row >= participants_) {
        finish();
        return;
    }
    lottery_.settleRow(row);
    if (lottery_.graphical()) {
        spinComment(row, 0, [this, row] { drawOnReel(row, [this, row] { askGraphicalRedraw(row); }); });
        return;
    }
    spinComment(row, 0, [this, row] {
        spinLevel(row, 0, [this, row] {
            after(500, [this, row] {
                showCorrection(row, lottery_.rows()[static_cast<std::size_t>(row)].drawnPosition,
                               [this, row] { askRedraw(row); });
            });
        });
    });
}

// The correction one entry a second; with no steps the selection climbs (or sinks) to the end of
// the list and jumps back to the drawn level.
void SetteiWindow::showCorrection(int row, int from, std::function<void()> then) {
    // Walks the level box one entry a second from the drawn position to the corrected
    // levelPosition. For example, from 2 to target 4: index 3 after 1 s, index 4 after 2 s, then
    // done. When the correction moved nothing, feintPlays decides whether a feint follows.
    const auto r = static_cast<std::size_t>(row);
    const LotteryRow& lr = lottery_.rows()[r];
    const int target = lr.levelPosition;
    // Writes the applied steps (or 0 without corrections) into the 補正 column, then calls then a
    // second later.
    const auto done = [this, row, r, then] {
        if (lottery_.correctionsActive())
            lblHosei2_[r]->setText(QString::number(lottery_.rows()[r].appliedSteps));
        else
            lblHosei2_[r]->setText(QStringLiteral("0"));
        after(1000, then);
    };
    if (from != target) {
        after(1000, [this, row, r, from, target, then] {
            const int next = from + (target > from ? 1 : -1);
            cboLevel_[r]->setCurrentIndex(next);
            showCorrection(row, next, then);
        });
        return;
    }
    if (!lottery_.feintPlays(row)) {
        done();
        return;
    }
    // A feint toward the end of the list in the direction of the percentage.
    const int steps = lottery_.corrections()[static_cast<std::size_t>(lr.participant)].steps;
    // Positive steps feint toward the last level; zero or negative steps feint toward index 0.
    const int direction = steps > 0 ? 1 : -1;
    auto climb = std::make_shared<std::function<void(int)>>();
    *climb = [this, r, direction, target, done, climb](int at) {
        after(1000, [this, r, direction, target, done, climb, at] {
            const int next = at + direction;
            if (next < 0 || next >= state_.levelCount) {
                cboLevel_[r]->setCurrentIndex(target);
                done();
                return;
            }
            cboLevel_[r]->setCurrentIndex(next);
            (*climb)(next);
        });
    };
    (*climb)(target);
}

// "再抽選しますか？": a "No" settles the row as drawn.
bool SetteiWindow::redrawConfirmed(int row) {
    const core::MessageAnswer answer =
        prompter_.ask(core::Message{"再抽選しますか？", lottery_.redrawQuestion(row),
                                    core::MessageIcon::Question, core::MessageButtons::YesNo, false});
    // A window stopped by the time the answer returns neither redraws nor finishes the row.
    if (stopped_)
        return false;
    if (answer != core::MessageAnswer::Yes) {
        finishRow(row);
        return false;
    }
    return true;
}

// With no redraws left, the row is finished. On Yes the lottery redraws, the box jumps to the new
// drawn position, and a second later the spin, the correction and this question repeat. A row
// therefore loops until the answer is No or no redraws remain.
void SetteiWindow::askRedraw(int row) {
    if (!lottery_.mayRedraw(row)) {
        finishRow(row);
        return;
    }
    if (!redrawConfirmed(row))
        return;
    lottery_.redraw(row);
    showRow(row);
    cboLevel_[static_cast<std::size_t>(row)]->setCurrentIndex(
        lottery_.rows()[static_cast<std::size_t>(row)].drawnPosition);
    after(1000, [this, row] {
        spinLevel(row, 0, [this, row] {
            after(500, [this, row] {
                showCorrection(row, lottery_.rows()[static_cast<std::size_t>(row)].drawnPosition,
                               [this, row] { askRedraw(row); });
            });
        });
    });
}

// One draw on the reel window; its result becomes the row's level (every row's, when everyone
// plays the same) and, while corrections are active, its steps fill the "補正" column.
void SetteiWindow::drawOnReel(int row, std::function<void()> then) {
    // The reel gets the row participant's name, the percent only while corrections are active, and
    // the hooks' settings and picture folder.
    ReelWindow::Row context;
    const auto r = static_cast<std::size_t>(row);
    const LotteryRow& lr = lottery_.rows()[r];
    context.name = Q(lottery_.participants()[static_cast<std::size_t>(lr.participant)].name);
    if (lottery_.correctionsActive())
        context.percent = lottery_.corrections()[static_cast<std::size_t>(lr.participant)].percent;
    context.settings = hooks_.settings;
    context.pictureFolder = hooks_.pictureFolder;
    reel_ = new ReelWindow(lottery_.reelSetup(row), lottery_.random(), scheduler_, context, this);
    // The reel deletes itself on close, after which the QPointer reel_ reads null.
    reel_->setAttribute(Qt::WA_DeleteOnClose);
    connect(reel_, &ReelWindow::decided, this,
            [this, row, then = std::move(then)](int position, int applied) {
                lottery_.takeReelResult(row, position, applied);
                const int first = lottery_.perPlayer() ? row : 0;
                const int last = lottery_.perPlayer() ? row : 9;
                for (int i = first; i <= last; ++i)
                    cboLevel_[static_cast<std::size_t>(i)]->setCurrentIndex(position);
                if (lottery_.perPlayer())
                    showRow(row);
                if (lottery_.correctionsActive())
                    lblHosei2_[static_cast<std::size_t>(row)]->setText(QString::number(applied));
                // Once the reel has closed.
                after(0, then);
            });
    reel_->show();
    // Shown before start, which begins the reel's one-shot delay.
    reel_->start();
}

// Without redraws left, the player gets the lottery's noRedrawMessage, and the row is finished
// unless the window has stopped meanwhile. With redraws, a Yes redraws and opens a new reel whose
// continuation asks this question again.
void SetteiWindow::askGraphicalRedraw(int row) {
    if (stopped_)
        return;
    if (!lottery_.mayRedraw(row)) {
        prompter_.ask(core::Message{"再抽選出来ません", lottery_.noRedrawMessage(row),
                                    core::MessageIcon::Information, core::MessageButtons::Ok, true});
        if (!stopped_)
            finishRow(row);
        return;
    }
    if (!redrawConfirmed(row))
        return;
    lottery_.redraw(row);
    drawOnReel(row, [this, row] { askGraphicalRedraw(row); });
}

// Shows the final values, paints the box as settled, and starts the next row from a 0 ms scheduled
// step rather than inside this call.
void SetteiWindow::finishRow(int row) {
    showRow(row);
    PaintBox(cboLevel_[static_cast<std::size_t>(row)], kSettledColour);
    after(0, [this, row] { settle(row + 1); });
}

// Setting finished_ opens level choice and name swaps. Every participant row is refreshed, プレイボール
// becomes the focused default, and memoReady, when set, receives the lottery's memo text.
void SetteiWindow::finish() {
    finished_ = true;
    for (int row = 0; row < participants_; ++row)
        showRow(row);
    playBall_->setEnabled(true);
    memo_->setEnabled(true);
    playBall_->setDefault(true);
    playBall_->setFocus();
    if (hooks_.memoReady)
        hooks_.memoReady(lottery_.memoText());
}

// Picking a name that another row holds swaps the two rows in the lottery and redraws both. The
// pick is ignored before finish and while showRow writes the boxes.
void SetteiWindow::nameChosen(int row, int index) {
    if (!finished_ || rendering_)
        return;
    for (int other = 0; other < participants_; ++other) {
        if (other != row && lottery_.rows()[static_cast<std::size_t>(other)].participant == index) {
            lottery_.swapRows(row, other);
            showRow(row);
            showRow(other);
            return;
        }
    }
}

}  // namespace zephron::pennant
