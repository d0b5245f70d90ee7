// The Qt adapters of the core's ports: the precise tick, cancellable single-shot steps and
// the message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

#include "app/instance_guard.h"
#include "kit/kernel_tick_timer.h"
#include "kit/message_box_prompter.h"
#include "kit/qt_scheduler.h"
#include "kit/qt_tick_timer.h"

using namespace zephron::core;
using zephron::app::LockFileInstanceGuard;
using namespace zephron::kit;

namespace zephron::ui {
namespace {

// Lets events run until `done` or the limit; the limit only guards against a hang.
bool spinUntil(const std::function<bool()>& done, int limitMs = 5000) {
    // The loop processes events in slices of at most 5 ms. done is asked once more after the loop,
    // so a condition met in the last slice still counts; false means the limit passed first.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Steps are queued at 20, 10 and 0 ms, and the 10 ms one is cancelled before any event runs. The
// rest must run by delay rather than by queue order (1 then 2), with afterEach once per step that
// actually ran, so after is 2 and nothing stays pending.
TEST(QtScheduler, RunsStepsInOrderAndCancelledOnesNever) {
    QtScheduler scheduler;
    std::vector<int> ran;
    int after = 0;
    scheduler.setAfterEach([&] { ++after; });
    scheduler.after(20, [&] { ran.push_back(2); });
    const auto cancelled = scheduler.after(10, [&] { ran.push_back(99); });
    scheduler.after(0, [&] { ran.push_back(1); });
    scheduler.cancel(cancelled);
    scheduler.cancel(12345);  // unknown ids are ignored
    ASSERT_TRUE(spinUntil([&] { return ran.size() == 2; }));
    // One more event pass after both steps ran lets anything still queued show up before the
    // counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(after, 2);
    EXPECT_EQ(scheduler.pending(), 0u);
}

// The game's way (the kernel's timer on the window thread, on Linux) and the pacing thread's
// hand-over, which is how the tick runs where there is no such timer.
const TickSource kSources[] = {TickSource::Best, TickSource::PacingThread};

// Each timer asks the system platform for real-time priority; only the tick source differs between
// the two runs.
std::unique_ptr<QtTickTimer> timerFrom(TickSource source) {
    return std::make_unique<QtTickTimer>(SystemRealtimePlatform(), TickPriority::AskForRealtime, source);
}

TEST(QtTickTimer, TicksUntilStoppedAndClampsThePeriod) {
    for (const TickSource source : kSources) {
        SCOPED_TRACE(source == TickSource::Best ? "best" : "pacing thread");
        const auto timer = timerFrom(source);
        int ticks = 0;
        int after = 0;
        timer->setAfterEach([&] { ++after; });
        ASSERT_TRUE(timer->start(0, [&] { ++ticks; }));  // below the minimum: runs at 1 ms
        ASSERT_TRUE(spinUntil([&] { return ticks >= 3; }));
        // After stop, one event pass must bring no tick that was already queued. afterEach must
        // have run exactly once per tick.
        timer->stop();
        const int stoppedAt = ticks;
        QCoreApplication::processEvents();
        EXPECT_EQ(ticks, stoppedAt);
        EXPECT_EQ(after, ticks);
#if defined(__linux__)
        // On Linux, Best must tick from the kernel timer and the pacing thread must not.
        EXPECT_EQ(timer->ticksFromKernelTimer(), source == TickSource::Best);
#endif
    }
}

TEST(QtTickTimer, TickMayRestartItselfWithANewCallback) {
    for (const TickSource source : kSources) {
        SCOPED_TRACE(source == TickSource::Best ? "best" : "pacing thread");
        const auto timer = timerFrom(source);
        int first = 0;
        int second = 0;
        // The first callback stops and restarts the timer from inside its own tick. first staying
        // at 1 shows the old callback never fires after the restart, and second reaching 2 shows
        // the new one keeps ticking.
        timer->start(1, [&] {
            ++first;
            timer->stop();
            timer->start(2, [&] { ++second; });
        });
        ASSERT_TRUE(spinUntil([&] { return second >= 2; }));
        timer->stop();
        EXPECT_EQ(first, 1);
    }
}

#if defined(__linux__)
// Armed at 1 ms and left 20 ms with no event loop, the timer is then given a single event pass.
// That pass must deliver exactly one call, so the missed expiries fold into one tick. After 5 more
// ms of due expiries, disarm must drop them before the next pass.
TEST(KernelTickTimer, ExpiriesMissedWhileBusyAreOneTickAndDisarmingDropsThePending) {
    int expiries = 0;
    const auto timer = KernelTickTimer::Make([&] { ++expiries; });
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->arm(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // about 20 expiries fall due
    QCoreApplication::processEvents();
    EXPECT_EQ(expiries, 1);

    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timer->disarm();
    QCoreApplication::processEvents();
    EXPECT_EQ(expiries, 1) << "nothing after disarm";
}
#endif

// For each button set, the box's default must be No for the yes/no sets and Ok for the
// single-button set. Clicking it must give the matching answer. The Error icon must show as
// QMessageBox::Critical.
TEST(MessageBoxPrompter, ShowsTitleTextIconAndPreselectsNo) {
    MessageBoxPrompter prompter;
    const struct {
        MessageButtons buttons;
        QMessageBox::StandardButton preselected;
        MessageAnswer answer;
    } cases[] = {
        {MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
        {MessageButtons::YesNoCancel, QMessageBox::No, MessageAnswer::No},
        {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
    };
    for (const auto& c : cases) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The zero-delay timer fires inside the modal box's own event loop while ask blocks. It
        // reads the box and clicks its default button, which ends ask. The captures by reference
        // are therefore filled before the checks below. ASSERT_NE here leaves only this lambda.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.preselected);
            box->defaultButton()->click();
        });
        const MessageAnswer answer = prompter.ask(
            {"データがありません", "個人成績データが存在しません", MessageIcon::Error, c.buttons});
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(title, "データがありません");
        EXPECT_EQ(text, "個人成績データが存在しません");
        EXPECT_EQ(icon, QMessageBox::Critical);
    }
}

}  // namespace
}  // namespace zephron::ui

namespace zephron::ui {
namespace {

// A stale lock sits in the folder root, holding a process id and this machine's host name. The
// first guard must still acquire despite it. Afterwards the root lists no visible entry, not even
// that file; only the hidden .zephron-locks/zephron.lock remains.
TEST(LockFileInstanceGuard, SecondStartInTheSameFolderIsRefused) {
    QTemporaryDir folder;
    QTemporaryDir other;
    // A stale lock of an earlier version in the folder itself.
    QFile stale(QDir(folder.path()).filePath("zephron.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999999\nzephron\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    auto first = std::make_unique<LockFileInstanceGuard>(folder.path());
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire()) << "asking again keeps the lock";
    // The lock is out of the player's sight: nothing in the folder but the hidden lock folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(".zephron-locks/zephron.lock")));
    // A second guard on the same folder is refused while the first holds the lock. A guard on
    // another folder is independent. Destroying the first guard frees the lock, so the third
    // acquires.
    LockFileInstanceGuard second(folder.path());
    EXPECT_FALSE(second.acquire());
    LockFileInstanceGuard elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire()) << "another program folder is another game";
    first.reset();
    LockFileInstanceGuard third(folder.path());
    EXPECT_TRUE(third.acquire());
}

}  // namespace
}  // namespace zephron::ui
