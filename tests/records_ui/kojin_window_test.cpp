// 個人成績 rendered from record files: the rows and grades of a played game, the level keys, the
// clear and its question, and a picture of the window for review.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QtTest/QTest>
#include <memory>

#include "records/model/personal_record.h"
#include "records/ui/kojin_window.h"
#include "records_fixture.h"

using namespace zephron::core;
using namespace zephron::records;

namespace zephron::testing {
namespace {

using records::KojinWindow;

// Column numbers of the window's table: Started is 0 and GradeColumn is 13, the index the wired
// test also reads.
enum Column {
    Started,
    Completed,
    PlayRate,
    Best,
    Worst,
    Batting,
    Average,
    Chance,
    HomeRuns,
    Strong,
    Hits,
    Weak,
    Misses,
    GradeColumn
};

// Writes records through PersonalRecordKeeper and reads them back through GradesDialogModel, both
// in the same temporary folder.
class KojinWindowTest : public ::testing::Test {
  protected:
    // One game at level 1: eight home runs, a strong hit of 99 and a tenth ball of 0, 899 in all.
    void playOneGame(const std::string& name) {
        // The start is counted before the result, so the level shows one game started and one
        // completed.
        ASSERT_TRUE(keeper.CountGameStart(name, 1));
        FinishedGame game;
        game.level = 1;
        game.score = 899;
        // Eight balls of 100, plus 99 and 0, add up to the score of 899. The rows below show 8
        // home runs, 1 strong hit and 1 miss.
        for (int ball = 1; ball <= 8; ++ball)
            game.points[ball] = 100;
        game.points[9] = 99;
        game.points[10] = 0;
        ASSERT_EQ(keeper.RecordGameResult(name, game), PersonalRecordKeeper::Outcome::Recorded);
    }
    KojinWindow& open() {
        // The model is opened before the window is built over it, so the window starts from the
        // loaded tables.
        model.open();
        window =
            std::make_unique<KojinWindow>(model, prompter, QString(), QStringLiteral("maker@example.org"));
        window->show();
        return *window;
    }
    QString cell(int row, int column) { return window->cell(row, column)->text(); }
    void type(QWidget* target, const QString& key) {
        // Key code 0 with only the text set, so the window must act on the typed character, not on
        // a key code.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(target, &e);
    }

    // Declared first: `keeper` and `model` use its folder when they are built.
    TempFolder temp;
    RecordingPrompter prompter;
    PersonalRecordKeeper keeper{temp.folder(), prompter};
    GradesDialogModel model{temp.folder()};
    std::unique_ptr<KojinWindow> window;
};

TEST_F(KojinWindowTest, APlayedGameFillsItsLevelRowAndTheTotalRow) {
    playOneGame("太郎");
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("個人成績"));
    EXPECT_EQ(window->playerBox()->currentText(), QStringLiteral("太郎"));
    const std::vector<std::pair<Column, const char*>> levelOne{
        {Started, "1"},   {Completed, "1"}, {PlayRate, "100"}, {Best, "899"},      {Worst, "899"},
        {Batting, "900"}, {Average, "899"}, {Chance, "0"},     {HomeRuns, "8"},    {Strong, "1"},
        {Hits, "0"},      {Weak, "0"},      {Misses, "1"},     {GradeColumn, "Ｃ"}};
    // Play rate 100 is one completed game out of one started; Best, Worst and Average all equal
    // the single score of 899.
    for (const auto& [column, expected] : levelOne) {
        EXPECT_EQ(cell(1, column), QString::fromUtf8(expected)) << "level 1, column " << column;
        // Row 0 sums the only level with games: the same figures, graded overall.
        if (column != GradeColumn) {
            EXPECT_EQ(cell(0, column), QString::fromUtf8(expected)) << "row 0, column " << column;
        }
    }
    EXPECT_EQ(cell(0, GradeColumn), QStringLiteral("Ｅ"));  // 2 grade points

    // A level without games shows placeholders only.
    const std::vector<std::pair<Column, const char*>> empty{
        {Started, "------"}, {Completed, "------"}, {PlayRate, "-----"},
        {Best, "----"},      {Batting, "----"},     {Average, "----"},
        {Chance, "-----"},   {Misses, "-----"},     {GradeColumn, "－"}};
    for (const auto& [column, expected] : empty)
        EXPECT_EQ(cell(2, column), QString::fromUtf8(expected)) << "column " << column;

    // The comment of level 1 is shown first, with its line breaks.
    EXPECT_TRUE(window->levelOption(1)->isChecked());
    EXPECT_EQ(window->message()->text(),
              QStringLiteral("ランクＢになるためには\n平均得点を1上げる必要があります\n"));
    // Chart bars are indexed by level; level 2 has no completed games, so it has no average.
    EXPECT_EQ(window->chart()->bars()[1].grade, Grade::C);
    EXPECT_EQ(window->chart()->bars()[1].averageScore, 899);
    EXPECT_FALSE(window->chart()->bars()[2].averageScore.has_value());
}

TEST_F(KojinWindowTest, LevelKeysChooseTheCommentWhereverTheFocusIs) {
    playOneGame("太郎");
    open();
    struct Case {
        QWidget* target;
        const char* key;
        int option;
    };
    // "*" chooses option 0 and "0" chooses option 10, whether the focus is on the combo box, a
    // button or an option.
    const std::vector<Case> cases{{window->playerBox(), "*", 0},
                                  {window->closeButton(), "0", 10},
                                  {window->levelOption(10), "1", 1},
                                  {window->clearButton(), "9", 9}};
    for (const Case& c : cases) {
        type(c.target, QString::fromLatin1(c.key));
        EXPECT_TRUE(window->levelOption(c.option)->isChecked()) << c.key;
        // The stored comments use CRLF and the label shows LF, so the expected text is the model's
        // comment with each "\r\n" turned into "\n".
        EXPECT_EQ(window->message()->text().toStdString(),
                  QString::fromStdString(model.table().comments[static_cast<std::size_t>(c.option)])
                      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                      .toStdString())
            << c.key;
    }
    // Option 0 is the total row; its comment speaks of grade points rather than the average score.
    type(window->playerBox(), QStringLiteral("*"));
    EXPECT_TRUE(
        window->message()->text().startsWith(QStringLiteral("ランクＤになるためには\n評価ポイントを8")));

    // Clicking an option does the same as its key.
    window->levelOption(1)->click();
    EXPECT_TRUE(window->message()->text().startsWith(QStringLiteral("ランクＢになるためには")));

    // Esc closes the window.
    QTest::keyClick(window->playerBox(), Qt::Key_Escape);
    // Esc only hides the window; the object stays alive for the fixture.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(KojinWindowTest, ClearingAsksFirstAndOnlyYesEmptiesTheRecords) {
    playOneGame("太郎");
    open();
    const Bytes before = ReadBytes(keeper.pathFor("太郎"));

    // No must leave both the file bytes and the shown table as they were.
    prompter.nextAnswer = MessageAnswer::No;
    window->clearButton()->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "個人成績クリアの確認");
    // The question text keeps its CRLF line break, as the prompter receives it.
    EXPECT_EQ(prompter.shown[0].text, "太郎さんの個人成績をクリアします。\r\nよろしいですか？");
    EXPECT_EQ(ReadBytes(keeper.pathFor("太郎")), before);
    EXPECT_EQ(cell(1, Completed), QStringLiteral("1"));

    prompter.nextAnswer = MessageAnswer::Yes;
    window->clearButton()->click();
    // Yes rewrites the file to the bytes of a fresh record file and refreshes the table, the
    // overall grade and the comment.
    EXPECT_EQ(ReadBytes(keeper.pathFor("太郎")), FreshFile());
    EXPECT_EQ(cell(1, Completed), QStringLiteral("------"));
    EXPECT_EQ(cell(0, GradeColumn), QStringLiteral("－"));
    EXPECT_TRUE(window->message()->text().isEmpty());
}

TEST_F(KojinWindowTest, ChoosingAnotherPlayerLoadsTheirFile) {
    playOneGame("太郎");
    // Counting a start alone already creates 花子's file, which is why the box lists two players.
    ASSERT_TRUE(keeper.CountGameStart("花子", 3));  // started, never finished
    open();
    ASSERT_EQ(window->playerBox()->count(), 2);
    const int hanako = window->playerBox()->findText(QStringLiteral("花子"));
    ASSERT_GE(hanako, 0);
    window->playerBox()->setCurrentIndex(hanako);
    // Switching players reloads the table: level 3 shows one start at a play rate of 0 with no
    // grade, and 太郎's level 1 row is gone.
    EXPECT_EQ(cell(3, Started), QStringLiteral("1"));
    EXPECT_EQ(cell(3, PlayRate), QStringLiteral("0"));
    EXPECT_EQ(cell(3, GradeColumn), QStringLiteral("－"));
    EXPECT_EQ(cell(1, Completed), QStringLiteral("------"));
    // With no completed game, every option, including the total row, shows an empty comment.
    for (int n : {0, 1, 3, 10}) {
        window->levelOption(n)->click();
        EXPECT_TRUE(window->message()->text().isEmpty()) << n;
    }
}

// A player with grades from S to E and a started-only level, saved beside the build for review.
TEST_F(KojinWindowTest, PictureForReview) {
    const std::string path = keeper.pathFor("ザルバト");
    // Figures are given per game and multiplied by `games`. Weak hits are the rest of the ten
    // balls per game. For level 2, 40 games give 152 + 120 + 80 + 28 = 380, so weak hits are 400 −
    // 380 = 20.
    const auto level = [&](int n, double games, int average, double hr, double strong, double hits,
                           double misses, double chance, double started) {
        PersonalLevelRecord r = PersonalLevelRecord::Initial(n);
        r.gamesCompleted = games;
        r.gamesStarted = started;
        r.bestScore = static_cast<std::int16_t>(average + 150);
        r.worstScore = static_cast<std::int16_t>(average - 200);
        r.totalScore = average * games;
        r.homeRuns = hr * games;
        r.strongHits = strong * games;
        r.hits = hits * games;
        r.misses = misses * games;
        r.weakHits = 10 * games - r.homeRuns - r.strongHits - r.hits - r.misses;
        r.chancePoints = chance * games;
        ASSERT_TRUE(WritePersonalLevel(path, n, r));
    };
    // Level 1 has the highest average and most home runs, and is checked below to grade Ｓ.
    level(1, 120, 960, 4.6, 3.5, 1.7, 0.2, 170, 130);
    level(2, 40, 880, 3.8, 3.0, 2.0, 0.7, 150, 44);
    level(3, 25, 760, 2.0, 3.0, 2.5, 1.8, 100, 30);
    level(4, 12, 620, 1.2, 3.0, 3.0, 2.6, 80, 15);
    level(5, 8, 560, 1.0, 2.5, 3.0, 3.0, 60, 9);
    level(6, 3, 420, 0.3, 2.0, 3.0, 3.5, 40, 6);
    // Level 7 has starts but no completed games, so its row shows the started-only case.
    PersonalLevelRecord startedOnly = PersonalLevelRecord::Initial(7);
    startedOnly.gamesStarted = 2;
    ASSERT_TRUE(WritePersonalLevel(path, 7, startedOnly));

    // The program's own font, as the game sets it at start.
    const QFont before = QApplication::font();
    // The font is set only around open(), so the window is built with it and later tests get the
    // default font back.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    open();
    QApplication::setFont(before);
    window->levelOption(2)->click();
    // Lets the click on option 2 reach the screen before the grab.
    QApplication::processEvents();
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(cell(1, GradeColumn), QStringLiteral("Ｓ"));
    // ZEPHRON_TEST_OUTPUT is a build-time macro naming the folder the picture is saved in.
    const QString file = QStringLiteral(ZEPHRON_TEST_OUTPUT "/kojin_window.png");
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

}  // namespace
}  // namespace zephron::testing
