// The results list and zppennant as users run it on files the tests write.
#include <gtest/gtest.h>

#include <cstdio>

#include "pennant/model/results_list.h"
#include "pennant_fixture.h"
#include "pennant_report.h"
#include "players/model/player_file.h"
#include "support/tool_run.h"

namespace zephron::pennant {
namespace {

using testing::NewMatchEntry;
using testing::PlayedEntry;
using testing::SampleHeader;
using testing::TempFolder;
using testing::WritePennant;

// Three ideographic spaces (U+3000): a two-character name needs this much padding to reach five
// full-width characters, as the expectations below show.
const std::string kSpace3 = "\u3000\u3000\u3000";

// The expectations require two things: ToFullWidth turns ASCII letters, digits and the space into
// their full-width forms, and FiveCharacterName pads with ideographic spaces or cuts so the result
// is always five characters.
TEST(ResultsListTest, FullWidthNamesPaddedAndCut) {
    EXPECT_EQ(ToFullWidth("Ab 1"), "Ａｂ　１");
    // Each half-width kana followed by a voiced or semi-voiced mark must come out as one composed
    // full-width character: ｶﾞ gives ガ, ﾊﾟ gives パ, ｳﾞ gives ヴ.
    EXPECT_EQ(ToFullWidth("ｶﾞｷﾞﾊﾟﾎｳﾞｰ"), "ガギパホヴー");
    EXPECT_EQ(FiveCharacterName("太郎"), "太郎" + kSpace3);
    // Seven letters are widened and cut after the fifth, so FG is dropped.
    EXPECT_EQ(FiveCharacterName("ABCDEFG"), "ＡＢＣＤＥ");
    // An empty name does not stay empty; it becomes five ideographic spaces.
    EXPECT_EQ(FiveCharacterName(""), "\u3000\u3000\u3000\u3000\u3000");
}

TEST(ResultsListTest, OneLinePerMatchWithWinnerLoserAndUnrankedMatches) {
    PlayerDirectory players;
    players.names = {{1, "太郎"}, {2, "花子"}, {3, "ABC"}};
    PennantImage image;
    PennantHeader h = SampleHeader(7);
    // Header fields are characters, so the participant count is the digit '3', not the number 3.
    h.participantCount = '3';
    image.setHeader(h);
    // Entries are placed from slot 2 on: the three roster entries take slots 2 to 4 and the six
    // match entries follow from slot 5.
    int slot = 2;
    for (int code : {1, 2, 3}) {
        PennantEntry roster;
        roster.playerCode = static_cast<std::int16_t>(code);
        image.setEntry(slot++, roster);
    }
    // Match 7 ranked (level 10 for the loser), match 8 not yet.
    for (const PennantEntry& e :
         {PlayedEntry(7, {2, 4, 300, 2}, 3, "20261214"), PlayedEntry(7, {1, 4, 500, 1}, 3, "20261213"),
          PlayedEntry(7, {3, 10, 100, 3}, 3, "20261215"), NewMatchEntry(8, 1, 4, "20261216"),
          NewMatchEntry(8, 2, 4, "20261216"), NewMatchEntry(8, 3, 4, "20261216")})
        image.setEntry(slot++, e);
    // Lines are made per match number, not per entry, so the six match entries give two lines.
    const auto lines = ResultsList(image, players);
    ASSERT_EQ(lines.size(), 2u);
    // The winner is the entry ranked 1 (太郎, level 4) and the loser the entry ranked 3, the last of
    // three (ABC, level 10), not the one ranked 2. The date 2026/12/13 comes from the second
    // entry, not the first entry's 20261214. Names are five full-width characters, and each level
    // sits in parentheses right-aligned in five columns.
    EXPECT_EQ(lines[0].text, "   7|2026/12/13|太郎" + kSpace3 + "  (4)|ＡＢＣ\u3000\u3000 (10)|");
    // Match 8 has no played entries, so both name fields are five full-width dashes and both
    // levels are 0.
    EXPECT_EQ(lines[1].text, "   8|2026/12/16|－－－－－  (0)|－－－－－  (0)|");
}

// Two runs of match 1 sit in one image, each behind a blank entry. They are kept apart and listed
// in slot order, so the firstDate values tell the lines apart.
TEST(ResultsListTest, MergedPennantsWithTheSameMatchNumberGiveTwoLines) {
    PlayerDirectory players;
    PennantImage image;
    PennantHeader h;
    // A default header and an empty directory are enough here, since only the dates are checked.
    image.setHeader(h);
    const std::vector<PennantEntry> entries = {PennantEntry{}, PlayedEntry(1, {1, 4, 300, 1}, 1, "20261101"),
                                               PennantEntry{}, PlayedEntry(1, {1, 4, 200, 1}, 1, "20261201")};
    for (std::size_t i = 0; i < entries.size(); ++i)
        image.setEntry(static_cast<int>(i) + 2, entries[i]);
    const auto lines = ResultsList(image, players);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].firstDate, "20261101");
    EXPECT_EQ(lines[1].firstDate, "20261201");
}

using zephron::testing::ToolRun;

ToolRun RunTool(const std::vector<std::string>& arguments) {
    // Standard error is merged into r.out, so the error messages checked below can come from
    // either stream.
    return zephron::testing::RunTool(ZPPENNANT_PATH, arguments, zephron::testing::ErrorOutput::Merged);
}

// Each test starts from a finished one-match pennant between players 2 and 3, with a player file
// beside it in the same temporary folder.
class ZppennantTest : public ::testing::Test {
  protected:
    TempFolder folder;
    // Members are initialised in declaration order, so folder already exists when path asks it for
    // a file name.
    std::string path = folder.file("ZEPHRON.SAV");

    void SetUp() override {
        const std::string playerFile = folder.file("PLAYER.DAT");
        ASSERT_TRUE(players::CreatePlayerFile(playerFile));
        ASSERT_TRUE(players::WritePlayerSlot(playerFile, 2, {' ', 2, "太郎", "", 0}));
        ASSERT_TRUE(players::WritePlayerSlot(playerFile, 3, {' ', 3, "花子", "", 40}));
        // The ten figures run: code, level, score, rank, then home runs, strong hits, hits, weak
        // hits, misses and chance points, as the JSON below repeats them.
        WritePennant(path, SampleHeader(1), {2, 3},
                     {{PlayedEntry(1, {2, 4, 300, 2, 0, 1, 2, 3, 4, 20}, 2),
                       PlayedEntry(1, {3, 5, 500, 1, 2, 1, 1, 2, 4, 100}, 2)}});
    }
};

TEST_F(ZppennantTest, JsonOfAFinishedPennant) {
    const ToolRun r = RunTool({"--json", path});
    ASSERT_EQ(r.status, 0) << r.out;
    // Total is win points plus title points: 10 + 7 = 17 and 0 + 2 = 2. Average counts home runs,
    // strong hits and hits per ten balls, times 1000. For 花子 that is (2+1+1)/10 → 400; for 太郎 it
    // is (0+1+2)/10 → 300; weak hits count for nothing. A level shows as its value times 100 (5 →
    // 500). Tied figures give both players 1 for that title (空振り王 at 4 misses, 強打王 at 1 strong
    // hit). The next match button is null because the pennant is over.
    EXPECT_EQ(
        r.out,
        "{\"participants\":2,\"matchCount\":1,\"matchesStarted\":1,\"completeMatches\":1,\"titlePointValue\":"
        "1,"
        "\"over\":true,\"champion\":\"花子さんの優勝です\",\"nextMatchButton\":null,\"skippedEnabled\":false,"
        "\"standings\":["
        "{\"code\":3,\"name\":\"花子\",\"games\":1,\"wins\":1,\"losses\":0,\"winPoints\":10,\"titlePoints\":"
        "7,"
        "\"total\":17,\"homeRuns\":2,\"average\":400,\"runsBattedIn\":500,\"misses\":4,\"averageLevel\":500,"
        "\"chancePoints\":100,\"strongHits\":1,\"hits\":1,\"weakHits\":2,\"redraws\":0,\"titles\":{"
        "\"勝ち数王\":1,\"負け数王\":-1,\"ホームラン王\":1,\"打率王\":1,\"打点王\":1,\"強打王\":1,"
        "\"ヒット王\":-1,"
        "\"ヘボピー王\":-1,\"空振り王\":1,\"チャンス打点王\":1,\"平均レベル王\":1,\"再抽選王\":0}},"
        "{\"code\":2,\"name\":\"太郎\",\"games\":1,\"wins\":0,\"losses\":1,\"winPoints\":0,\"titlePoints\":2,"
        "\"total\":2,\"homeRuns\":0,\"average\":300,\"runsBattedIn\":300,\"misses\":4,\"averageLevel\":400,"
        "\"chancePoints\":20,\"strongHits\":1,\"hits\":2,\"weakHits\":3,\"redraws\":0,\"titles\":{"
        "\"勝ち数王\":-1,\"負け数王\":1,\"ホームラン王\":-1,\"打率王\":-1,\"打点王\":-1,\"強打王\":1,"
        "\"ヒット王\":1,"
        "\"ヘボピー王\":1,\"空振り王\":1,\"チャンス打点王\":-1,\"平均レベル王\":-1,\"再抽選王\":0}}],"
        "\"correction\":{\"active\":false,\"percent\":[]},"
        "\"results\":[\"   1|2026/12/13|花子\u3000\u3000\u3000  (5)|太郎\u3000\u3000\u3000  (4)|\"]}\n");
}

TEST_F(ZppennantTest, TextTableNamesTheChampionAndTheFileIsNeverWritten) {
    // The bytes are taken before the run so the test can prove that printing the text table leaves
    // the file unchanged.
    const core::Bytes before = testing::FileBytes(path);
    const ToolRun r = RunTool({path});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("花子さんの優勝です"), std::string::npos) << r.out;
    // Three counters appear here: matches in the pennant, matches finished and matches completely
    // finished.
    EXPECT_NE(r.out.find("全 1 試合中 1 試合終了 1 試合完全終了"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(kResultsHeader), std::string::npos);
    EXPECT_EQ(testing::FileBytes(path), before);
}

TEST_F(ZppennantTest, CorrectionsOfTheNextMatchInStandingsOrder) {
    // The fixture's file is overwritten with a two-match pennant that has the level handicap on
    // and correction width '0'. Only match 1 is played, so the corrections apply to match 2.
    PennantHeader h = SampleHeader(2);
    h.levelHandicapOn = '1';
    h.correctionWidth = '0';
    WritePennant(path, h, {2, 3}, {{PlayedEntry(1, {2, 4, 300, 2}, 2), PlayedEntry(1, {3, 5, 500, 1}, 2)}});
    const ToolRun r = RunTool({"--json", path, "--players", folder.file("PLAYER.DAT")});
    ASSERT_EQ(r.status, 0) << r.out;
    // E = 5: 花子 +100 % limited to +95, 太郎 −100 % limited to −95.
    EXPECT_NE(r.out.find("\"correction\":{\"active\":true,\"percent\":[95,-95]}"), std::string::npos)
        << r.out;
    // With one of two matches played, the button names match 2.
    EXPECT_NE(r.out.find("\"nextMatchButton\":\"第2試合を開始\""), std::string::npos);
}

TEST_F(ZppennantTest, DamagedFileGivesAClearMessageAndStatusTwo) {
    core::Bytes cut = testing::FileBytes(path);
    // Cutting off the last five bytes leaves a file that ends mid-record.
    cut.resize(cut.size() - 5);
    ASSERT_TRUE(core::writeFileAtomically(path, cut));
    const ToolRun r = RunTool({"--json", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("ペナントデータファイルエラー"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("途中で切れています"), std::string::npos) << r.out;
    // The error path writes nothing either: the cut file is left as it was.
    EXPECT_EQ(testing::FileBytes(path), cut);
    // A missing file, an unknown option and no arguments at all each also end with status 2.
    EXPECT_EQ(RunTool({folder.file("missing.sav")}).status, 2);
    EXPECT_EQ(RunTool({"--bogus", path}).status, 2);
    EXPECT_EQ(RunTool({}).status, 2);
}

}  // namespace
}  // namespace zephron::pennant
