// リスタート設定 driven like a user: typing into the boxes, leaving them, the bulk buttons and
// the Yes/No/Cancel of 設定, with messages through a scripted prompter.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <memory>

#include "records/ui/restart_window.h"
#include "records_fixture.h"

using namespace zephron::core;
using namespace zephron::records;

namespace zephron::testing {
namespace {

using records::RestartWindow;

// Drives the real RestartWindow over a model read from the stored settings, with messages going to
// a RecordingPrompter.
class RestartWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.read();
        // Built after read(), so the model starts from the stored rows.
        model = std::make_unique<RestartSettingsModel>(settings);
        window =
            std::make_unique<RestartWindow>(*model, prompter, settings, SettingsReadOptions{}, QString());
        window->show();
        window->activateWindow();
        // The window must be active before typing, because a box's check runs when it loses focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QLineEdit* box(int level, int ball) { return window->scoreBox(level, ball); }
    // Types `text` into an emptied box and moves the focus to another box.
    void enter(int level, int ball, const QString& text) {
        // Empties the box with select-all and backspace, then types through the window's own key
        // filter.
        QLineEdit* b = box(level, ball);
        b->setFocus(Qt::TabFocusReason);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, text);
        // Moving the focus runs the leave check: the same ball one level down, and level 10 wraps
        // to level 1.
        box(level == 10 ? 1 : level + 1, ball)->setFocus(Qt::TabFocusReason);
    }

    TempFolder temp;
    Settings settings{temp.folder(), "1.0.0"};
    RecordingPrompter prompter;
    std::unique_ptr<RestartSettingsModel> model;
    std::unique_ptr<RestartWindow> window;
};

TEST_F(RestartWindowTest, OutOfRangeNumbersAreRefusedWithTheBallsRangeAndTheFocusReturns) {
    struct Case {
        int ball;
        const char* typed;
        const char* error;  // empty when accepted
    };
    // Each ball's limit is tested at the limit and one above: 100/101, 500/501, 900, and
    // 1100/1101.
    const std::vector<Case> cases{
        {1, "101", "入力可能範囲は(0～100)までです"},    {1, "100", ""},
        {5, "501", "入力可能範囲は(0～500)までです"},    {9, "900", ""},
        {10, "1101", "入力可能範囲は(0～1100)までです"}, {10, "1100", ""},
    };
    for (const Case& c : cases) {
        prompter.shown.clear();
        enter(3, c.ball, QString::fromLatin1(c.typed));
        if (*c.error == '\0') {
            EXPECT_TRUE(prompter.shown.empty()) << c.typed;
            EXPECT_EQ(model->box(3, c.ball), c.typed);
            continue;
        }
        ASSERT_EQ(prompter.shown.size(), 1u) << c.typed;
        EXPECT_EQ(prompter.shown[0].title, "入力エラー");
        EXPECT_EQ(prompter.shown[0].text, c.error);
        // After a refusal the focus returns to the box and the typed text stays, so the user can
        // correct it.
        EXPECT_TRUE(box(3, c.ball)->hasFocus()) << c.typed;
        EXPECT_EQ(box(3, c.ball)->text(), QString::fromLatin1(c.typed));
        box(3, c.ball)->setText(QStringLiteral("0"));  // so the next case leaves it quietly
        // Leaving with "0" passes quietly, so the next case starts with no pending error.
        box(3, c.ball)->clearFocus();
    }
}

TEST_F(RestartWindowTest, TypingKeepsDigitsOnlyAndAnEmptiedBoxBecomesZero) {
    // Letters and the minus sign are dropped as they are typed, leaving "123".
    enter(2, 4, QStringLiteral("1a2-3"));
    EXPECT_EQ(box(2, 4)->text(), QStringLiteral("123"));
    enter(2, 10, QStringLiteral("1234567"));
    // The box takes at most five characters, and 12345 then fails ball 10's limit of 1100, which
    // gives the one message.
    EXPECT_EQ(box(2, 10)->text(), QStringLiteral("12345"));  // five characters at most
    EXPECT_EQ(prompter.shown.size(), 1u);                    // 12345 is beyond ball 10's range
    box(2, 10)->setText(QStringLiteral("0"));

    prompter.shown.clear();
    // An empty text becomes "0" in both the box and the model, with no message.
    enter(2, 7, QString());
    EXPECT_EQ(box(2, 7)->text(), QStringLiteral("0"));
    EXPECT_EQ(model->box(2, 7), "0");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(RestartWindowTest, EnterMovesOnToTheNextBox) {
    box(4, 6)->setFocus(Qt::TabFocusReason);
    // Return moves the focus on; the order follows the screen, where ball 6 stands left of ball 5.
    QTest::keyClick(box(4, 6), Qt::Key_Return);
    EXPECT_FALSE(box(4, 6)->hasFocus());
    EXPECT_TRUE(box(4, 5)->hasFocus());  // ball 6 stands left of ball 5
}

TEST_F(RestartWindowTest, BulkButtonsChangeEveryRow) {
    // The typed 50 in level 1 must also be reset by the clear button below.
    enter(1, 1, QStringLiteral("50"));
    window->enableAllButton()->click();
    for (int level = 1; level <= 10; ++level)
        EXPECT_TRUE(window->levelBox(level)->isChecked()) << level;
    window->disableAllButton()->click();
    for (int level = 1; level <= 10; ++level)
        EXPECT_FALSE(window->levelBox(level)->isChecked()) << level;
    window->clearButton()->click();
    for (int level = 1; level <= 10; ++level) {
        for (int ball = 1; ball <= 10; ++ball)
            EXPECT_EQ(box(level, ball)->text(), QStringLiteral("0")) << level << "/" << ball;
    }
}

TEST_F(RestartWindowTest, SetteiStoresOnYesOnlyAndCancelStays) {
    const Bytes before = ReadBytes(settings.path());
    // Level 6 is switched on, so the saved rule for it exists afterwards.
    window->levelBox(6)->setChecked(true);
    enter(6, 2, QStringLiteral("150"));

    prompter.nextAnswer = MessageAnswer::Cancel;
    window->setButton()->click();
    // Cancel keeps the window open with nothing saved.
    EXPECT_TRUE(window->isVisible());
    prompter.nextAnswer = MessageAnswer::No;
    window->setButton()->click();
    EXPECT_FALSE(window->isVisible());
    // No hides the window with CloseUnsaved; the file and the level 6 rule stay as before.
    EXPECT_EQ(window->result(), RestartSettingsModel::Result::CloseUnsaved);
    EXPECT_EQ(ReadBytes(settings.path()), before);
    EXPECT_FALSE(settings.restartRule(6).has_value());

    // Shown again for the Yes case; the model still holds the typed 150.
    window->show();
    prompter.shown.clear();
    prompter.nextAnswer = MessageAnswer::Yes;
    window->setButton()->click();
    EXPECT_EQ(window->result(), RestartSettingsModel::Result::Saved);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].title, "リスタート設定の確認");
    EXPECT_EQ(prompter.shown[0].text, "設定してよろしいですか？");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(prompter.shown[1].title, "正常終了");
    EXPECT_EQ(prompter.shown[1].text, "設定しました");
    // The rule the game reads changed at once, and so did the file.
    ASSERT_TRUE(settings.restartRule(6).has_value());
    EXPECT_EQ((*settings.restartRule(6))[2], 150);
    // A second Settings read from disk must give the same level 6 record, so the save reached the
    // file and not only memory.
    Settings reread(temp.folder(), "1.0.0");
    reread.read();
    EXPECT_EQ(reread.restartRecord(6), settings.restartRecord(6));
}

}  // namespace
}  // namespace zephron::testing
