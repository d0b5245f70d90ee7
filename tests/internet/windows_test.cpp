// The internet windows on Qt's offscreen platform: the user ID dialog's checks, the submission
// window's labels, byte limits and send, and the notices panel's slots, clicks and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "internet/ui/net_ranking_window.h"
#include "internet/ui/notices_window.h"
#include "internet/ui/user_id_window.h"
#include "internet_files.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

using namespace zephron;
using namespace zephron::internet;
using namespace zephron::internet::test;
using zephron::testing::TempFolder;

namespace {

// Types `text` one character at a time, as a keyboard (or an input method) would.
void typeInto(QWidget* box, const QString& text) {
    // Only key presses carrying text are sent, with key code 0 and no releases. The box's filter
    // therefore sees each character on its own, as text committed from an input method would
    // arrive.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
    }
}

// Reads an empty temporary folder, so every test starts from the defaults, with VIS000 as the user
// ID.
core::Settings freshSettings(const TempFolder& folder) {
    core::Settings settings(folder.path(), "1.0");
    settings.read();
    return settings;
}

}  // namespace

TEST(UserIdWindow, ShowsTheCurrentIdAndAcceptsOnlySixLettersOrDigits) {
    TempFolder folder;
    core::Settings settings = freshSettings(folder);
    core::RecordingPrompter prompter;
    UserIdWindow window(settings, prompter);
    EXPECT_EQ(window.userIdBox()->text(), "VIS000");

    // Characters that could make a path or a field on the server never reach the box.
    window.userIdBox()->clear();
    // The slash, dot, comma, quote and space are dropped as they are typed, and only the letters
    // and the digit stay.
    QTest::keyClicks(window.userIdBox(), "ab/.,\"c 1");
    EXPECT_EQ(window.userIdBox()->text(), "abc1");
    // "abc1" plus five more characters would make nine, so the box stops at six and keeps
    // "abc123".
    QTest::keyClicks(window.userIdBox(), "23456");
    EXPECT_EQ(window.userIdBox()->text(), "abc123") << "six at most";

    // setText gets past the key filter, so this reaches the OK button's own check. Three
    // characters are refused with the error message, the dialog is left Rejected and the settings
    // stay unchanged.
    window.userIdBox()->setText("abc");
    window.okButton()->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "正しいユーザＩＤを入力してください");
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(settings.userId(), "VIS000");

    window.userIdBox()->setText("abc123");
    window.okButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(settings.userId(), "abc123");
}

// The box already holds a valid ID, yet Cancel stores nothing and shows no message.
TEST(UserIdWindow, CancelChangesNothing) {
    TempFolder folder;
    core::Settings settings = freshSettings(folder);
    core::RecordingPrompter prompter;
    UserIdWindow window(settings, prompter);
    window.userIdBox()->setText("Zzz999");
    window.cancelButton()->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(settings.userId(), "VIS000");
    EXPECT_TRUE(prompter.shown.empty());
}

// Each test builds one submission window through open(). The flow is handed references to the
// prompter, browser and random source, and the window owns the flow. `window` is declared last, so
// it is destroyed before the objects it refers to. The transfer is shared so the test can still
// read its calls after the window has taken a copy of the pointer.
class NetRankingWindowTest : public ::testing::Test {
  protected:
    NetRankingWindow* open(const core::ReplayRecord& replay, const std::string& userId) {
        auto flow = std::make_unique<NetRankingFlow>(replay, userId, folder.path(), "http://127.0.0.1:9/",
                                                     prompter, browser, random);
        window = std::make_unique<NetRankingWindow>(std::move(flow), transfer, kit::AtOnce(), QString());
        return window.get();
    }

    TempFolder folder;
    core::RecordingPrompter prompter;
    RecordingBrowser browser;
    zephron::testing::ScriptedRandom random;
    std::shared_ptr<RecordingTransfer> transfer = std::make_shared<RecordingTransfer>();
    std::unique_ptr<NetRankingWindow> window;
};

TEST_F(NetRankingWindowTest, ShowsTheReplayAndLimitsTheBoxesInShiftJisBytes) {
    // The replay is stamped with user ABC123, level 'X', 250 points and the name 山田. Level 'X'
    // appears as レベル10 on the label.
    NetRankingWindow* w = open(StampedReplay("ABC123", 'X', 250, "山田"), "ABC123");
    EXPECT_EQ(w->windowTitle(), "インターネットランキングに応募する");
    EXPECT_EQ(w->userIdLabel()->text(), "ユーザＩＤ：ABC123");
    EXPECT_EQ(w->levelLabel()->text(), "レベル10");
    EXPECT_EQ(w->scoreLabel()->text(), "得点 250点");
    EXPECT_EQ(w->nameBox()->text(), "山田");

    // The name box holds at most 10 Shift JIS bytes. 山田 takes 4, so of 太郎です only three characters
    // (6 bytes) fit, and す is dropped.
    typeInto(w->nameBox(), QStringLiteral("太郎です"));
    EXPECT_EQ(w->nameBox()->text(), "山田太郎で") << "10 bytes: five double-byte characters";
    w->memoBox()->clear();
    // Commas and quotes never enter the comment box. Of 50 x's only 40 are kept, the box's limit.
    typeInto(w->memoBox(), QStringLiteral("a,b\"c"));
    EXPECT_EQ(w->memoBox()->text(), "abc") << "no comma or quote in a field";
    typeInto(w->memoBox(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(w->memoBox()->text().size(), 40);

    // The ranking button opens the level page of the replay's level, written in lower case as
    // zprlevx.
    w->rankingButton()->click();
    EXPECT_EQ(browser.opened, (std::vector<std::string>{"http://127.0.0.1:9/zephron/zprlevx.html"}));
}

TEST_F(NetRankingWindowTest, SendingUploadsBothFilesOpensTheIntakePageAndCloses) {
    NetRankingWindow* w = open(StampedReplay("ABC123", '2', 99), "ABC123");
    // The scripted draw returns 1345 for a bound of 9000. It comes out as serial 2345 in both file
    // names and in the intake address, so the serial is the draw plus 1000.
    random.pushInt(2345 - 1000, 9000);
    w->sendButton()->click();
    // The RPY file is sent before the DAT file. Both go to the rpyin folder, named
    // user_level_serial.
    EXPECT_EQ(transfer->calls, (std::vector<std::string>{"put /zephron/cgi-bin/rpyin/ABC123_2_2345.RPY",
                                                         "put /zephron/cgi-bin/rpyin/ABC123_2_2345.DAT"}));
    EXPECT_EQ(browser.opened.back(),
              "http://127.0.0.1:9/zephron/cgi-bin/zpinput.cgi?userid=ABC123&level=2&serial=2345");
    // After a send that succeeds, the window is accepted and is no longer busy sending.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->sending());
}

TEST_F(NetRankingWindowTest, AReplayOfAnotherUserKeepsTheWindowOpen) {
    // The replay was stamped by OTHER1 while the signed-in user is ABC123. The send is refused
    // with a prompt before any transfer, and the window stays open with its send button usable
    // again.
    NetRankingWindow* w = open(StampedReplay("OTHER1"), "ABC123");
    w->show();
    w->sendButton()->click();
    EXPECT_TRUE(transfer->calls.empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "このデータは応募出来ません");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->sendButton()->isEnabled());
}

namespace {

// Writes a 60×20 picture of one colour as a PNG and returns its path, so a test can tell a loaded
// picture from the default one by its colour.
QString writePicture(const TempFolder& folder, const char* name, QColor colour) {
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QString::fromStdString(folder.file(name));
    image.save(path, "PNG");
    return path;
}

// A bitmap header that claims a picture far larger than any slot; no pixels follow.
QString writeHugeBitmapHeader(const TempFolder& folder) {
    // A 54-byte bitmap: a 14-byte file header followed by a 40-byte info header. put32 writes each
    // value little-endian, the byte order these headers use.
    QByteArray bmp(54, '\0');
    auto put32 = [&bmp](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The file size and the pixel data offset are both 54, so the header says the pixels start
    // exactly where the file ends.
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    // At 24 bits per pixel, 60000×60000 would need about 10.8 billion bytes of pixels. The window
    // must show its default picture instead of trying to load it.
    put32(18, 60000);  // width
    put32(22, 60000);  // height
    // One colour plane, 24 bits per pixel: offsets 26 and 28 are the low bytes of two 16-bit
    // fields.
    bmp[26] = 1;
    bmp[28] = 24;
    const QString path = QString::fromStdString(folder.file("huge.bmp"));
    WriteBytes(path.toStdString(), bmp.toStdString());
    return path;
}

}  // namespace

// Three slots: a valid PNG, a file that only starts like a GIF, and the oversized bitmap header.
// The two broken ones fall back to the default picture. The first text contains markup, and it
// must show as literal characters.
TEST(NoticesWindow, ShowsServedTextsAndPicturesAndKeepsItsOwnForBrokenOnes) {
    TempFolder folder;
    NoticesContent content;
    content.texts = {"<b>太字ではない</b>", "二番目", ""};
    content.pictures[0] = writePicture(folder, "1.png", Qt::blue).toStdString();
    WriteBytes(folder.file("2.gif"), "GIF89a but not a picture");
    content.pictures[1] = folder.file("2.gif");
    content.pictures[2] = writeHugeBitmapHeader(folder).toStdString();
    NoticesWindow w(content, "http://127.0.0.1:9/zephron/koukoku.html", {});

    EXPECT_EQ(w.windowTitle(), "お知らせ");
    EXPECT_EQ(w.text(0)->toPlainText(), "<b>太字ではない</b>") << "shown as it is";
    EXPECT_TRUE(w.text(0)->isReadOnly());
    EXPECT_EQ(w.text(1)->toPlainText(), "二番目");
    EXPECT_FALSE(w.showsDefaultPicture(0));
    // One pixel in the middle column, second row, must be blue, so the served PNG is really on
    // screen and not the default picture.
    EXPECT_EQ(w.picture(0)->pixmap().toImage().pixelColor(w.picture(0)->pixmap().width() / 2, 2),
              QColor(Qt::blue));
    EXPECT_TRUE(w.showsDefaultPicture(1));
    EXPECT_TRUE(w.showsDefaultPicture(2));
    EXPECT_EQ(w.addressLabel()->text(), "http://127.0.0.1:9/zephron/koukoku.html");
    // Plain-text format keeps a served address from being read as rich text or as a link.
    EXPECT_EQ(w.addressLabel()->textFormat(), Qt::PlainText);
}

// The callbacks record what the window reports: the slot of each picture clicked, in click order,
// the clicks on the address, and the skip choice given on closing.
TEST(NoticesWindow, PicturesAndTheAddressAnswerClicksAndClosingWaitsThreeSeconds) {
    std::vector<int> clicked;
    int pageClicks = 0;
    std::optional<bool> skipped;
    NoticesActions actions;
    actions.pictureClicked = [&clicked](int slot) { clicked.push_back(slot); };
    actions.advertisingPageClicked = [&pageClicks] { ++pageClicks; };
    actions.closed = [&skipped](bool skip) { skipped = skip; };
    NoticesContent content;
    content.texts.fill(kDefaultNoticeText);
    NoticesWindow w(content, "http://127.0.0.1:9/zephron/koukoku.html", actions);
    w.show();

    QTest::mouseClick(w.picture(2), Qt::LeftButton);
    QTest::mouseClick(w.picture(0), Qt::LeftButton);
    // The clicks report slots 2 and then 0, the order in which they happened, not the order of the
    // slots.
    EXPECT_EQ(clicked, (std::vector<int>{2, 0}));
    QTest::mouseClick(w.addressLabel(), Qt::LeftButton);
    EXPECT_EQ(pageClicks, 1);

    // Right after showing, the close button is disabled and a timer of kCloseDelayMs is running.
    EXPECT_FALSE(w.closeButton()->isEnabled());
    EXPECT_TRUE(w.closeTimer()->isActive());
    EXPECT_EQ(w.closeTimer()->interval(), NoticesWindow::kCloseDelayMs);
    // Escape does not close the panel while the button is still asleep.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "only 閉じる closes it";
    QSignalSpy ticked(w.closeTimer(), &QTimer::timeout);
    // Waits up to two seconds past the delay for the timer to fire; afterwards the close button
    // must be enabled.
    ASSERT_TRUE(ticked.wait(NoticesWindow::kCloseDelayMs + 2000));
    EXPECT_TRUE(w.closeButton()->isEnabled());

    // With the box checked, closing reports true through `closed` and hides the panel.
    w.skipBox()->setChecked(true);
    w.closeButton()->click();
    EXPECT_EQ(skipped, std::optional<bool>(true));
    EXPECT_FALSE(w.isVisible());
}

TEST(NoticesWindow, WithoutAWebServerTheAddressLineIsHidden) {
    NoticesContent content;
    // No served content and an empty web address: the address line is hidden and every slot shows
    // the default picture.
    NoticesWindow w(content, QString(), {});
    w.show();
    EXPECT_FALSE(w.addressLabel()->isVisible());
    for (int i = 0; i < kNoticeSlots; ++i)
        EXPECT_TRUE(w.showsDefaultPicture(i));
}
