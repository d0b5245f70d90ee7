/*
 * Checks the model behind the file-location dialog for the ranking, all-time ranking and player
 * files. It covers which files and buttons each mode enables, what ok writes to the settings and
 * which loaders it then runs, and how each open-file request is seeded. It also covers how paths
 * too long for a settings record are refused, or stored relative to the program folder. Each test
 * builds a FileSetModel over the fixture's settings and scripted prompter, calls choose for some
 * files, then ok. It then reads back the in-memory settings, the raw records, or a fresh Settings
 * read from the same folder.
 */
#include "players/model/file_set_model.h"

#include "core/settings_keys.h"
#include "players_fixture.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

class FileSetTest : public PlayersTest {
  protected:
    // Builds the three loaders in the brace order FileSetLoaders takes them. Each one appends its
    // own tag to loads, so a test sees which loaders ran and in what order.
    FileSetLoaders recordingLoaders() {
        return {[this] { loads.push_back("ranking"); }, [this] { loads.push_back("players"); },
                [this] { loads.push_back("allTime"); }};
    }
    // Written to only by the loaders from recordingLoaders, so it stays empty in tests that build
    // the model without them.
    std::vector<std::string> loads;
};

// All enables every file and the cancel button. Each single-file mode enables just its own file
// and no cancel button.
TEST_F(FileSetTest, EachModeOpensOnlyItsFilesAndTheForcedOnesCannotBeCancelled) {
    struct Case {
        FileSetMode mode;
        bool ranking, allTime, player, cancel;
    };
    const Case cases[] = {
        {FileSetMode::All, true, true, true, true},
        {FileSetMode::Ranking, true, false, false, false},
        {FileSetMode::Player, false, false, true, false},
        {FileSetMode::AllTime, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Tags any failing expectation with the mode's numeric value, since the loop would
        // otherwise hide which row failed.
        SCOPED_TRACE(static_cast<int>(c.mode));
        FileSetModel model(c.mode, settings, prompter);
        EXPECT_EQ(model.enabled(DataFile::Ranking), c.ranking);
        EXPECT_EQ(model.enabled(DataFile::AllTime), c.allTime);
        EXPECT_EQ(model.enabled(DataFile::Player), c.player);
        EXPECT_EQ(model.cancelEnabled(), c.cancel);
    }
}

TEST_F(FileSetTest, OkStoresTheTrimmedPathsOfTheModeOnly) {
    const std::string oldRanking = settings.rankingPath();
    FileSetModel model(FileSetMode::Player, settings, prompter, recordingLoaders());
    model.choose(DataFile::Ranking, folder.file("ignored.rnk"));  // disabled in this mode
    // The two leading spaces and the one trailing space are dropped before the path is stored, as
    // the expectation below shows.
    model.choose(DataFile::Player, "  " + folder.file("team.dat") + " ");
    ASSERT_TRUE(model.ok());
    EXPECT_EQ(settings.playerFilePath(), folder.file("team.dat"));
    EXPECT_EQ(settings.rankingPath(), oldRanking);
    // The loader that forced the dialog carries on by itself.
    EXPECT_TRUE(loads.empty());

    // A second Settings over the same folder and name reads the file from disk, which shows ok
    // wrote it there and not only into the in-memory object.
    Settings reread(folder.path(), "test");
    reread.read();
    EXPECT_EQ(reread.playerFilePath(), folder.file("team.dat"));
}

TEST_F(FileSetTest, FromTheMenuOkStoresAllThreeAndLoadsThem) {
    FileSetModel model(FileSetMode::All, settings, prompter, recordingLoaders());
    model.choose(DataFile::Ranking, folder.file("a.rnk"));
    model.choose(DataFile::AllTime, folder.file("a.rk2"));
    model.choose(DataFile::Player, folder.file("a.dat"));
    ASSERT_TRUE(model.ok());
    EXPECT_EQ(settings.rankingPath(), folder.file("a.rnk"));
    EXPECT_EQ(settings.allTimeRankingPath(), folder.file("a.rk2"));
    EXPECT_EQ(settings.playerFilePath(), folder.file("a.dat"));
    // In All mode ok runs each loader once: ranking first, then players, then allTime.
    EXPECT_EQ(loads, (std::vector<std::string>{"ranking", "players", "allTime"}));
}

// With no file chosen, the request opens in the program folder with the default name. After a file
// is chosen, it opens in that file's folder with that file's name.
TEST_F(FileSetTest, TheFileDialogsStartAtTheFileOrAtTheDefaultInTheProgramFolder) {
    FileSetModel model(FileSetMode::All, settings, prompter);
    FileDialogRequest request = model.dialogFor(DataFile::AllTime);
    EXPECT_EQ(request.title, "歴代ランキングファイルの指定");
    EXPECT_EQ(request.filter, "歴代ランキングファイル(*.rk2)|*.rk2");
    EXPECT_EQ(request.folder, folder.path());
    EXPECT_EQ(request.fileName, "ZEPHRON.RK2");

    // Creates a 128-byte file in a subfolder, so the chosen path names an existing file.
    fs::create_directories(folder.file("data"));
    writeAll(folder.file("data/mine.dat"), Bytes(128, 0));
    model.choose(DataFile::Player, folder.file("data/mine.dat"));
    request = model.dialogFor(DataFile::Player);
    EXPECT_EQ(request.title, "プレーヤーファイルの指定");
    EXPECT_EQ(request.filter, "プレーヤーファイル(*.dat)|*.dat");
    EXPECT_EQ(request.folder, folder.file("data"));
    EXPECT_EQ(request.fileName, "mine.dat");
}

TEST_F(FileSetTest, APathTheSettingsCannotHoldKeepsTheDialogOpen) {
    FileSetModel model(FileSetMode::Ranking, settings, prompter);
    const std::string before = model.path(DataFile::Ranking);
    // Refused where it is chosen: the label keeps its path.
    EXPECT_FALSE(model.choose(DataFile::Ranking, folder.file(std::string(200, 'x') + ".rnk")));
    EXPECT_EQ(model.path(DataFile::Ranking), before);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "ファイル指定エラー");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    // A settings file that cannot be written keeps the dialog open at OK.
    fs::create_directory(settings.path());
    EXPECT_FALSE(model.ok());
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].title, "ファイル設定エラー");
}

// A program folder deep enough that its files' full paths pass a settings record: a file inside
// it is stored relative to it and comes back whole at the next start; one outside is refused
// in the dialog. No path is ever cut.
TEST_F(FileSetTest, LongPathsInsideTheProgramFolderAreStoredRelativeToIt) {
    // Two 60-character levels make the program folder itself long. A file under it has a full path
    // over kSettingsMaxTextBytes, while its part below the folder stays short.
    const std::string deep = (fs::path(folder.path()) / std::string(60, 'd') / std::string(60, 'e')).string();
    fs::create_directories(deep);
    Settings longSettings{deep, "test"};
    longSettings.read();
    const std::string inside = (fs::path(deep) / "sub" / "MINE.RNK").string();
    ASSERT_GT(inside.size(), kSettingsMaxTextBytes);
    EXPECT_EQ(longSettings.rankingPath(), (fs::path(deep) / "ZEPHRON.RNK").string()) << "the default too";

    FileSetModel model(FileSetMode::All, longSettings, prompter);
    EXPECT_TRUE(model.choose(DataFile::Ranking, inside));
    // The 130-character folder lies beside deep, not inside it, so the path has no short relative
    // form and is refused.
    const std::string outside = (fs::path(folder.path()) / std::string(130, 'o') / "X.DAT").string();
    EXPECT_FALSE(model.choose(DataFile::Player, outside));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "ファイル指定エラー");
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(longSettings.rankingPath(), inside);

    const auto records = ReadSettingsRecords(longSettings.path());
    ASSERT_GE(records.size(), static_cast<std::size_t>(setting::RankingPath));
    // Records are numbered from 1, so the ranking path sits at index RankingPath - 1. Its text
    // holds only the part below deep.
    EXPECT_EQ(records[setting::RankingPath - 1].text, "sub/MINE.RNK");
    // A fresh read joins the stored relative text back onto deep. The player path, never chosen,
    // still comes out as the default in deep.
    Settings again{deep, "test"};
    again.read();
    EXPECT_EQ(again.rankingPath(), inside);
    EXPECT_EQ(again.playerFilePath(), (fs::path(deep) / "PLAYER.DAT").string());
}

}  // namespace
}  // namespace zephron::testing
