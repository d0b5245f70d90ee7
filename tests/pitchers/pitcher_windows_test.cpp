// The editor and the list window on Qt's offscreen platform: what is typed reaches the rules
// and what they decide shows in the labels, warnings and menus; the list shows its rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>

#include "core/sjis.h"
#include "pitcher_files.h"
#include "pitchers/ui/pitch_editor_window.h"
#include "pitchers/ui/pitcher_list_window.h"

using namespace zephron;
using namespace zephron::pitchers;
using zephron::pitchers::test::OneKindPitcher;
using zephron::pitchers::test::TempFolder;

namespace {

// Selecting all makes the typed text replace the box's contents. Return leaves the box, which is
// when the value is taken.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);  // moves on, which leaves the box
}

// Always reports success. It writes a file only when the remote path is known and the local file
// is absent.
class OneFileServer final : public internet::FileTransfer {
  public:
    bool FtpDownload(const std::string& remote, const std::string& local) override {
        const auto it = files.find(remote);
        if (it != files.end() && !core::fileExists(local))
            std::ofstream(local, std::ios::binary) << it->second;
        return true;
    }
    bool FtpUpload(const std::string&, const std::string&) override { return true; }
    std::map<std::string, std::string> files;
};

// A server that answers a download only when the test lets one through (or, should the window
// wait for it on its own thread, after a while, so that such a fault fails instead of hanging).
class GatedServer final : public internet::FileTransfer {
  public:
    // Waits up to ten seconds for a pass and uses one if there is one. The lock is released before
    // the real download, so letOneThrough never waits on a transfer. finished counts completed
    // downloads, and tests read it to see how far the worker has got.
    bool FtpDownload(const std::string& remote, const std::string& local) override {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, std::chrono::seconds(10), [this] { return passes_ > 0; });
        if (passes_ > 0)
            --passes_;
        lock.unlock();
        const bool answered = server_.FtpDownload(remote, local);
        ++finished;
        return answered;
    }
    bool FtpUpload(const std::string&, const std::string&) override { return true; }
    // The count is raised under the lock and the waiters are woken after it is released.
    void letOneThrough() {
        {
            const std::lock_guard lock(mutex_);
            ++passes_;
        }
        opened_.notify_all();
    }
    std::map<std::string, std::string>& files() { return server_.files; }
    // Atomic because the worker thread raises it while the test thread reads it.
    std::atomic<int> finished{0};

  private:
    OneFileServer server_;
    std::mutex mutex_;
    std::condition_variable opened_;
    int passes_ = 0;
};

}  // namespace

TEST(PitchEditorWindow, TypingUpdatesPointsWarningsAndMenus) {
    TempFolder folder("editorwin");
    // The settings file lives in the temporary folder, so nothing outside it is read or written.
    core::Settings settings(folder.path.string(), "1.0.0");
    settings.read();
    core::RecordingPrompter prompter;
    PitchEditor model(settings, prompter, "ABC123", 46369);
    bool closed = false;
    PitchEditorWindow window(model, QString(), [&] { closed = true; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("＜ピッチャーエディター＞"));
    // A new pitcher has 500 points left. Warnings 0 to 2 show and warning 3 does not, and neither
    // save action can be used yet.
    EXPECT_EQ(window.remainingLabel()->text(), QStringLiteral("500"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window.warningLabel(i)->isVisible()) << i;
    EXPECT_FALSE(window.warningLabel(3)->isVisible());
    EXPECT_FALSE(window.saveAsAction()->isEnabled());
    EXPECT_FALSE(window.overwriteAction()->isEnabled());

    type(window.percentBox(PitchTable::Speed, 6), QStringLiteral("100"));    // フォーク: 500
    type(window.percentBox(PitchTable::Stop, 0), QStringLiteral("100"));     // ０回: 300
    type(window.percentBox(PitchTable::Special, 7), QStringLiteral("100"));  // 消える２: 500
    // The three rows cost 500 + 300 + 500 = 1300, leaving 500 - 1300 = -800. Going below zero
    // shows warning 3 and hides warning 0.
    EXPECT_EQ(window.remainingLabel()->text(), QStringLiteral("-800"));
    EXPECT_TRUE(window.warningLabel(3)->isVisible());
    EXPECT_FALSE(window.warningLabel(0)->isVisible());
    EXPECT_FALSE(window.saveAsAction()->isEnabled());

    type(window.percentBox(PitchTable::Speed, 6), QStringLiteral("0"));
    // Leading zeros are dropped when the box is left: "007" shows as "7".
    type(window.percentBox(PitchTable::Speed, 3), QStringLiteral("007"));
    EXPECT_EQ(window.percentBox(PitchTable::Speed, 3)->text(), QStringLiteral("7"));
    type(window.percentBox(PitchTable::Speed, 3), QStringLiteral("100"));
    type(window.percentBox(PitchTable::Special, 7), QStringLiteral("0"));
    type(window.percentBox(PitchTable::Special, 1), QStringLiteral("100"));
    // Only ０回 at 100 still costs points: 500 - 300 = 200. So speed row 3 and special row 1 at 100
    // cost nothing here.
    EXPECT_EQ(window.remainingLabel()->text(), QStringLiteral("200"));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(window.warningLabel(i)->isVisible()) << i;
    EXPECT_TRUE(window.saveAsAction()->isEnabled());
    // Save-as is now enabled. Overwrite stays disabled, because the window was opened with an
    // empty path.
    EXPECT_FALSE(window.overwriteAction()->isEnabled());

    // Letters never reach a percentage box.
    window.percentBox(PitchTable::Stop, 1)->setFocus();
    QTest::keyClicks(window.percentBox(PitchTable::Stop, 1), QStringLiteral("a-"));
    // The box rejects both keystrokes and keeps its 0.
    EXPECT_EQ(window.percentBox(PitchTable::Stop, 1)->text(), QStringLiteral("0"));

    window.close();
    // Closing the window runs the callback passed to its constructor.
    EXPECT_TRUE(closed);
}

TEST(PitcherListWindow, ShowsTheRowsAndPlaysTheChosenPitcher) {
    TempFolder folder("listwin");
    OneFileServer server;
    server.files["/zephron/pitfile/op.dat"] = core::sjis::fromUtf8("1,作者,速球王,速い,fast.PIT\n");
    const core::Bytes pit = EncodePitcherRecord(OneKindPitcher(2, 0, 0, "速球王"));
    server.files["/zephron/pitfile/fast.PIT"] = std::string(pit.begin(), pit.end());
    core::RecordingPrompter prompter;
    // The flow is shared, so it can outlive a window whose transfer is still running.
    auto flow = std::make_shared<PitcherListFlow>(server, prompter, folder.path.string());
    // The notice deletes itself on close, and the QPointer turns null if that happens, so either
    // state shows it was dismissed.
    auto* notice = new InternetNotice;
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->showNow();
    QPointer<InternetNotice> noticeAlive(notice);
    std::string played;
    // The immediate runner runs the list download inside the constructor, so the rows are there as
    // soon as it returns.
    PitcherListWindow window(flow, kit::AtOnce(), notice, QString(),
                             [&](const LoadedPitcher& p) { played = p.record.trimmedName(); });
    ASSERT_EQ(window.list()->count(), 3);
    // Items 0 and 1 are the header and separator, so item 2 is the first pitcher.
    EXPECT_EQ(window.list()->item(2)->text(), QStringLiteral("1   |速球王|作者|速い"));
    EXPECT_TRUE(noticeAlive.isNull() || !noticeAlive->isVisible())
        << "the notice closes when the list is loaded";

    // Clicking with no row selected only shows the selection message.
    window.downloadButton()->click();
    EXPECT_EQ(prompter.shown.back().text, "対決するピッチャーを選択してください");
    window.list()->setCurrentRow(2);
    window.downloadButton()->click();
    EXPECT_EQ(played, "速球王");
    // Playing a pitcher accepts the dialog.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// The list and the pitcher file are fetched away from the window thread: while the server is
// waited for, the window is up and answers, and a window closed meanwhile takes nothing after.
TEST(PitcherListWindow, TransfersLeaveTheWindowThreadFree) {
    TempFolder folder("listwait");
    GatedServer server;
    server.files()["/zephron/pitfile/op.dat"] = core::sjis::fromUtf8("1,作者,速球王,速い,fast.PIT\n");
    const core::Bytes pit = EncodePitcherRecord(OneKindPitcher(2, 0, 0, "速球王"));
    server.files()["/zephron/pitfile/fast.PIT"] = std::string(pit.begin(), pit.end());
    core::RecordingPrompter prompter;
    auto flow = std::make_shared<PitcherListFlow>(server, prompter, folder.path.string());
    // The off-thread runner's finishing callbacks are tied to this object, which outlives both
    // windows.
    QObject context;
    // The game's runner, counting the ends it hands back to the window thread.
    int ended = 0;
    // ended counts only the finishing callbacks that have run on the window thread. Tests wait on
    // it to know that a transfer's result has reached the window.
    const kit::WorkRunner run = [&ended, offThread = kit::OffWindowThread(&context)](
                                    std::function<void()> work, std::function<void()> done) {
        offThread(std::move(work), [&ended, done = std::move(done)] {
            done();
            ++ended;
        });
    };
    std::string played;
    PitcherListWindow window(flow, run, nullptr, QString(),
                             [&](const LoadedPitcher& p) { played = p.record.trimmedName(); });
    // The gate holds the list download, so construction returned before any transfer finished.
    EXPECT_EQ(server.finished, 0) << "the window was made while the list was still on its way";
    EXPECT_EQ(window.list()->count(), 0);
    // Download stays disabled until the list has arrived.
    EXPECT_FALSE(window.downloadButton()->isEnabled());
    server.letOneThrough();
    // qWaitFor runs the event loop, which lets the posted finishing callback run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 1; }, 10000));
    EXPECT_EQ(window.list()->count(), 3);
    EXPECT_TRUE(window.downloadButton()->isEnabled());

    window.list()->setCurrentRow(2);
    window.downloadButton()->click();
    // Only the list download has finished, so the click did not wait for the pitcher file.
    EXPECT_EQ(server.finished, 1) << "the click returned while the pitcher file was on its way";
    // Download is disabled while a pitcher file is on its way, which blocks a second request.
    EXPECT_FALSE(window.downloadButton()->isEnabled());
    server.letOneThrough();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 2; }, 10000));
    EXPECT_EQ(played, "速球王");
    EXPECT_EQ(window.result(), QDialog::Accepted);

    // Closed before the list came: the list's end finds no window and shows nothing.
    auto* early = new PitcherListWindow(flow, run, nullptr, QString(), nullptr);
    early->cancelButton()->click();
    delete early;
    const auto messages = prompter.shown.size();
    server.letOneThrough();
    // The finishing callback still runs and bumps ended, but it adds no message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 3; }, 10000));
    EXPECT_EQ(prompter.shown.size(), messages);
}
