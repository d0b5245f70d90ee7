/*
 * Tests for merging ranking files and for the model behind the merge dialog. MergeRankingFiles
 * reads a base file and the listed files, asks through the prompter about each entry it finds
 * twice, places merged entries by score and date, moves each entry's replay with it, and writes
 * the base back. FileMergeModel checks the base and the list, asks for confirmation, keeps the
 * list free of repeated paths, and picks captions and file dialogs by merge kind. Both fixtures
 * reuse PlayersTest's folder, settings, prompter and table helpers.
 */
#include "players/model/file_merge.h"

#include "players/model/file_merge_model.h"
#include "ranking_fixture.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

// The base uses .rnk and the other file .rk2, both in the fixture's folder. read decodes a whole
// file back into a table.
class RankingMergeTest : public PlayersTest {
  protected:
    std::string base() const { return folder.file("base.rnk"); }
    std::string other() const { return folder.file("other.rk2"); }
    RankingTable read(const std::string& path) { return DecodeRankingFile(readAll(path)); }
};

// Merging a file into itself makes all 100 entries duplicates, empty ones included. Questions
// follow level, then rank. Index 2 is level 1 rank 3, an empty entry shown as -999 with no name
// and a dashed date. Index 90 is level 10 rank 1.
TEST_F(RankingMergeTest, MergingAFileIntoItselfAsksAboutEveryEntryIncludingTheEmptyOnes) {
    RankingTable table = emptyTable();
    table.entry(1, 1) = storedEntry(900, "太郎", "2024/01/02");
    table.entry(1, 2) = storedEntry(800, "花子", "2024/01/03");
    table.entry(10, 1) = storedEntry(50, "次郎", "2025/02/03");
    writeTable(base(), table);
    const Bytes before = readAll(base());

    prompter.otherwise = MessageAnswer::No;
    ASSERT_TRUE(MergeRankingFiles(base(), {base()}, prompter));
    ASSERT_EQ(prompter.shown.size(), 100u);
    EXPECT_EQ(prompter.shown[0].title, "点数，名前，記録日が同じデータが存在します");
    EXPECT_EQ(prompter.shown[0].text, "レベル1 900点 太郎 2024/01/02\n上記のデータをマージしますか？");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompter.shown[2].text, "レベル1 -999点  ----/--/--\n上記のデータをマージしますか？");
    EXPECT_EQ(prompter.shown[90].text, "レベル10 50点 次郎 2025/02/03\n上記のデータをマージしますか？");
    // Every answer was No, so the file is unchanged byte for byte.
    EXPECT_EQ(readAll(base()), before);  // every answer was No
}

// Only the first answer is Yes, for level 1 rank 1. The source copy, with replay 2, goes to rank 1
// and pushes the original to rank 2, and rank 3 stays empty.
TEST_F(RankingMergeTest, AYesToTheDuplicateQuestionPutsTheCopyAboveTheOriginal) {
    RankingTable table = emptyTable();
    table.entry(1, 1) = storedEntry(900, "太郎", "2024/01/02");
    table.replay(1, 1) = markedReplay(1);
    writeTable(base(), table);
    RankingTable source = emptyTable();
    source.entry(1, 1) = storedEntry(900, "太郎", "2024/01/02");
    source.replay(1, 1) = markedReplay(2);
    writeTable(other(), source);

    prompter.answers = {MessageAnswer::Yes};
    prompter.otherwise = MessageAnswer::No;
    ASSERT_TRUE(MergeRankingFiles(base(), {other()}, prompter));
    const RankingTable merged = read(base());
    EXPECT_EQ(merged.replay(1, 1), markedReplay(2));
    EXPECT_EQ(merged.replay(1, 2), markedReplay(1));
    EXPECT_EQ(merged.entry(1, 3), EmptyRankingEntry());
}

// Level 2 of the base has 700 at rank 1 and 太郎 at 600 on 2024/01/01 at rank 2. 花子 lands at rank 2
// or rank 3 depending on score and date. With an equal score and date but a different name, she
// goes below. A year that cannot be read sorts before every date.
TEST_F(RankingMergeTest, EqualScoresAreOrderedByDateThenGoBelowADifferentName) {
    struct Case {
        const char* what;
        RankingEntry merged;
        int rank;  // where the merged entry ends up
    };
    const Case cases[] = {
        {"earlier date goes above", storedEntry(600, "花子", "2023/12/31"), 2},
        {"later date goes below", storedEntry(600, "花子", "2024/01/02"), 3},
        {"same date, other name goes below", storedEntry(600, "花子", "2024/01/01"), 3},
        {"a higher score goes above", storedEntry(601, "花子", "2030/01/01"), 2},
        {"an unreadable year counts as unknown, which sorts first", storedEntry(600, "花子", "ab/c/2030 "),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RankingTable table = emptyTable();
        table.entry(2, 1) = storedEntry(700, "一位", "2024/01/01");
        table.entry(2, 2) = storedEntry(600, "太郎", "2024/01/01");
        writeTable(base(), table);
        RankingTable source = emptyTable();
        source.entry(2, 1) = c.merged;
        writeTable(other(), source);
        prompter.otherwise = MessageAnswer::No;

        ASSERT_TRUE(MergeRankingFiles(base(), {other()}, prompter));
        const RankingTable merged = read(base());
        EXPECT_EQ(merged.entry(2, c.rank).entryName, "花子");
        // Whichever of ranks 2 and 3 花子 does not take holds 太郎.
        EXPECT_EQ(merged.entry(2, c.rank == 2 ? 3 : 2).entryName, "太郎");
        EXPECT_EQ(merged.entry(2, 1).entryName, "一位");
    }
}

// The base does not exist, so it is created in full: 51600 bytes, which is 200 × 258.
TEST_F(RankingMergeTest, AMissingBaseIsCreatedWithPlaceholderReplaysAndTakesTheEntries) {
    RankingTable source = emptyTable();
    source.entry(3, 1) = storedEntry(450, "太郎", "2024/04/04");
    source.replay(3, 1) = markedReplay(7);
    writeTable(other(), source);
    prompter.otherwise = MessageAnswer::No;

    ASSERT_TRUE(MergeRankingFiles(base(), {other()}, prompter));
    const Bytes file = readAll(base());
    ASSERT_EQ(file.size(), 51600u);
    const RankingTable merged = DecodeRankingFile(file);
    EXPECT_EQ(merged.entry(3, 1).entryName, "太郎");
    EXPECT_EQ(merged.replay(3, 1), markedReplay(7));

    // The placeholder replay record, built by hand: "ビジター", start 0, level " ", final 0,
    // codes "0" and random steps -1.0 for balls 1-10, zero elsewhere.
    Bytes placeholder;
    putText(placeholder, kVisitorSjis + "  ");
    put16(placeholder, 0);
    placeholder.push_back(' ');
    put16(placeholder, 0);
    for (int field = 0; field < 3; ++field) {
        placeholder.push_back(0);
        putText(placeholder, "0000000000");
    }
    for (int step = 0; step < 4; ++step) {
        putText(placeholder, std::string(4, '\0'));
        for (int ball = 1; ball <= 10; ++ball)
            putText(placeholder, std::string("\x00\x00\x80\xBF", 4));  // -1.0f
    }
    padTo(placeholder, 258);
    // The placeholder is checked at offset 25800 and in the last 258 bytes. Neither slot was
    // filled by the source, whose only replay is at level 3 rank 1.
    EXPECT_TRUE(std::equal(placeholder.begin(), placeholder.end(), file.begin() + 25800));
    EXPECT_TRUE(std::equal(placeholder.begin(), placeholder.end(), file.begin() + 51600 - 258));
}

// Base scores are 980 down to 800 and source scores 990 down to 810, so merged level 10 alternates
// s1, b1, s2, b2 and so on. Ranks 1 to 10 end with b5 at 900. Each entry that moves must bring its
// own replay.
TEST_F(RankingMergeTest, EveryMergedEntryKeepsItsOwnReplayDownToLevelTenRankTen) {
    RankingTable table = emptyTable();
    RankingTable source = emptyTable();
    for (int rank = 1; rank <= 10; ++rank) {
        table.entry(10, rank) = storedEntry(1000 - rank * 20, "b" + std::to_string(rank), "2024/01/01");
        table.replay(10, rank) = markedReplay(100 + rank);
        source.entry(10, rank) = storedEntry(1010 - rank * 20, "s" + std::to_string(rank), "2024/01/01");
        source.replay(10, rank) = markedReplay(200 + rank);
    }
    writeTable(base(), table);
    writeTable(other(), source);
    prompter.otherwise = MessageAnswer::No;  // the empty entries of the other levels
    ASSERT_TRUE(MergeRankingFiles(base(), {other()}, prompter));
    const RankingTable merged = read(base());
    for (int rank = 1; rank <= 10; ++rank) {
        SCOPED_TRACE(rank);
        const RankingEntry& e = merged.entry(10, rank);
        // The name's first letter gives the file it came from, and its number gives the replay
        // mark it should carry.
        const bool fromSource = e.entryName[0] == 's';
        const int n = std::stoi(e.entryName.substr(1));
        EXPECT_EQ(merged.replay(10, rank), markedReplay((fromSource ? 200 : 100) + n));
    }
    EXPECT_EQ(merged.entry(10, 10).entryName, "b5");
}

// The base itself reads fine, but gone.rnk does not. The merge stops with a single error message
// before asking any duplicate question, and the base is untouched.
TEST_F(RankingMergeTest, AFileThatCannotBeReadStopsTheMergeBeforeAnyQuestion) {
    writeTable(base(), emptyTable());
    const Bytes before = readAll(base());
    EXPECT_FALSE(MergeRankingFiles(base(), {base(), folder.file("gone.rnk")}, prompter));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "マージエラー");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(readAll(base()), before);
}

class MergeDialogTest : public RankingMergeTest {
  protected:
    // The fixture's model merges rankings; tests that need the pennant kind build their own.
    FileMergeModel dialog{MergeKind::Ranking, settings, prompter};
};

// Checks come in a fixed order. A missing or blank base gives the base error, and an empty list
// gives the list error; only then comes the confirmation. Answering No writes nothing, so the base
// file is never created.
TEST_F(MergeDialogTest, OkChecksTheBaseAndTheListThenAsks) {
    writeTable(other(), emptyTable());
    EXPECT_FALSE(dialog.ok());
    dialog.setBase("  ");
    EXPECT_FALSE(dialog.ok());
    dialog.setBase(base());
    EXPECT_FALSE(dialog.ok());
    ASSERT_TRUE(dialog.add(other()));
    prompter.answers = {MessageAnswer::No};
    EXPECT_FALSE(dialog.ok());
    EXPECT_FALSE(fileExists(base()));
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"元になるファイルが設定されていません",
                                        "元になるファイルが設定されていません",
                                        "マージするファイルが設定されていません", "よろしいですか？"}));
    EXPECT_EQ(prompter.shown[0].title, "マージエラー");
    EXPECT_EQ(prompter.shown[3].title, "マージ処理を開始します");

    prompter.shown.clear();
    prompter.otherwise = MessageAnswer::Yes;
    EXPECT_TRUE(dialog.ok());
    EXPECT_TRUE(fileExists(base()));
    // In between, the empty entries of both files asked their duplicate question.
    ASSERT_EQ(prompter.shown.size(), 1u + 100u + 1u);
    EXPECT_EQ(prompter.shown.back().title, "正常終了");
    EXPECT_EQ(prompter.shown.back().text, "ランキングファイルのマージが\n正しく終了しました");
    EXPECT_EQ(prompter.shown.back().icon, MessageIcon::Information);
}

// Adding a path that is already listed is refused with one message, and the list keeps its order.
TEST_F(MergeDialogTest, TheListRefusesDuplicatesAndDeleteFollowsTheClicks) {
    EXPECT_TRUE(dialog.add("/a.rnk"));
    EXPECT_TRUE(dialog.add("/b.rk2"));
    EXPECT_FALSE(dialog.add("/a.rnk"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "追加できません");
    EXPECT_EQ(prompter.shown[0].text, "既に登録されています");
    EXPECT_EQ(dialog.files(), (std::vector<std::string>{"/a.rnk", "/b.rk2"}));

    EXPECT_FALSE(dialog.deleteEnabled());
    dialog.select(0);
    EXPECT_TRUE(dialog.deleteEnabled());
    dialog.removeSelected();
    EXPECT_EQ(dialog.files(), std::vector<std::string>{"/b.rk2"});
    // Delete stays enabled after a removal while files remain. The next removeSelected, with no
    // row selected, leaves the list as it is.
    EXPECT_TRUE(dialog.deleteEnabled());
    dialog.removeSelected();  // nothing selected
    EXPECT_EQ(dialog.files().size(), 1u);
    dialog.select(0);
    dialog.removeSelected();
    EXPECT_FALSE(dialog.deleteEnabled());
}

// Titles, labels, help topics and file dialogs all depend on the kind. The ranking dialog's
// default file name is ZEPHRON.RNK and the pennant dialog's is ZEPHRON.SAV.
TEST_F(MergeDialogTest, CaptionsAndDialogsFollowTheKind) {
    FileMergeModel pennant{MergeKind::Pennant, settings, prompter};
    EXPECT_EQ(dialog.windowTitle(), "ランキングファイルのマージ");
    EXPECT_EQ(pennant.windowTitle(), "ペナントデータファイルのマージ");
    EXPECT_EQ(dialog.baseLabel(), "元になるランキングファイル");
    EXPECT_EQ(pennant.listLabel(), "マージするペナントデータファイル");
    EXPECT_EQ(dialog.helpTopic(), 33);
    EXPECT_EQ(pennant.helpTopic(), 62);
    EXPECT_EQ(dialog.baseDialog().title, "元になるランキングファイルの指定");
    EXPECT_EQ(pennant.addDialog().title, "マージするペナントデータファイルの指定");
    EXPECT_EQ(dialog.addDialog().filter, "ランキングファイル(*.rnk;*.rk2)|*.rnk;*.rk2");
    // The ranking file does not exist yet: the dialog starts in the program folder.
    EXPECT_EQ(dialog.addDialog().folder, folder.path());
    EXPECT_EQ(dialog.addDialog().fileName, "ZEPHRON.RNK");
    EXPECT_EQ(pennant.baseDialog().fileName, "ZEPHRON.SAV");
}

}  // namespace
}  // namespace zephron::testing
