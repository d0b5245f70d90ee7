/*
 * These tests cover two things: how record files are found in a folder, and the grades dialog
 * model over a temporary folder. The fixture writes two player files before open() reads them. One
 * file holds a single completed level-1 game averaging 499, and the other is fresh. selectPlayer
 * loads a player's table and level comment; showComment and levelKey change which comment is
 * shown. clearSelected asks through the prompter first and rewrites the file only on Yes.
 */
#include <gtest/gtest.h>

#include "records/model/grades_dialog.h"
#include "records/model/record_file_name.h"
#include "records_fixture.h"

using namespace zephron::core;
using namespace zephron::records;

namespace zephron::testing {
namespace {

// A file whose level 1 has one completed game of `average` points.
void WriteOneGame(const std::string& path, int average) {
    // The built slot is copied over the start of a fresh file. The average goes into it as two
    // ints and as a double; the other fields are passed as they stand.
    Bytes file = FreshFile();
    const Bytes slot =
        LevelSlot({'1', 1, average, average, static_cast<double>(average), 0, 0, 0, 0, 0, 10, 1});
    std::copy(slot.begin(), slot.end(), file.begin());
    WriteBytes(path, file);
}

// Only regular files ending in rec, in any letter case and with a name before the extension, are
// listed: notes.txt, the bare ".rec" and the folder named folder.rec are left out. Names come back
// decoded, so RecordFileName("x/y") lists as "x/y", and the entries are sorted a, b, x/y.
TEST(RecordFileList, ListsRecFilesOnlySortedWithTheirNames) {
    TempFolder temp;
    WriteBytes(temp.file("b.rec"), FreshFile());
    WriteBytes(temp.file("a.REC"), FreshFile());
    WriteBytes(temp.file(RecordFileName("x/y")), FreshFile());
    WriteBytes(temp.file("notes.txt"), {});
    WriteBytes(temp.file(".rec"), {});  // no name before the extension
    std::filesystem::create_directory(temp.file("folder.rec"));

    const auto entries = ListRecordFiles(temp.folder());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[0].path, temp.file("a.REC"));
    EXPECT_EQ(entries[1].name, "b");
    EXPECT_EQ(entries[2].name, "x/y");
    EXPECT_EQ(entries[2].path, temp.file(RecordFileName("x/y")));
    EXPECT_TRUE(PersonalRecordsExist(temp.folder()));
}

// A folder that is empty and one that does not exist both report no records.
TEST(RecordFileList, AnEmptyFolderHasNoRecordsToShow) {
    TempFolder temp;
    EXPECT_FALSE(PersonalRecordsExist(temp.folder()));
    EXPECT_FALSE(PersonalRecordsExist(temp.file("missing")));
    const Message m = NoPersonalRecordsMessage();
    EXPECT_EQ(m.text, "個人成績データが存在しません");
    EXPECT_EQ(m.title, "データがありません");
    EXPECT_EQ(m.icon, MessageIcon::Error);
}

// open() runs in SetUp, and the tests do not rely on the order of players: indexOf finds a player
// by name and returns -1 if the name is absent.
class GradesDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteOneGame(temp.file("花子.rec"), 499);
        WriteBytes(temp.file("太郎.rec"), FreshFile());
        model.open();
        ASSERT_EQ(model.players().size(), 2u);
    }
    int indexOf(const std::string& name) const {
        for (std::size_t i = 0; i < model.players().size(); ++i) {
            if (model.players()[i].name == name)
                return static_cast<int>(i);
        }
        return -1;
    }
    TempFolder temp;
    GradesDialogModel model{temp.folder()};
    RecordingPrompter prompter;
};

// With a 499 average, level 1 is shown first. The comment asks for 151 more, so the next rank's
// bar lies at 499 + 151 = 650.
TEST_F(GradesDialog, LoadingAPlayerShowsTheCommentOfLevelOne) {
    model.selectPlayer(indexOf("花子"));
    EXPECT_EQ(model.commentIndex(), 1);
    EXPECT_EQ(model.table().rows[1].average, "499");
    EXPECT_EQ(model.comment(), "ランクＤになるためには\r\n平均得点を151上げる必要があります\r\n");
    model.showComment(0);
    EXPECT_EQ(model.comment(), model.table().comments[0]);
}

// '*' picks index 0 and '1'–'9' pick their level, while '0' picks 10. A key that is not a level
// returns false and leaves the last index, 5, in place.
TEST_F(GradesDialog, LevelKeysChooseTheCommentShown) {
    const struct {
        char key;
        int index;
    } keys[] = {{'*', 0}, {'1', 1}, {'9', 9}, {'0', 10}, {'5', 5}};
    for (const auto& k : keys) {
        EXPECT_TRUE(model.levelKey(k.key));
        EXPECT_EQ(model.commentIndex(), k.index) << k.key;
    }
    EXPECT_FALSE(model.levelKey('a'));
    EXPECT_EQ(model.commentIndex(), 5);
}

// Taro's file has no completed game, so every index from 0 to 10 is empty, even though Hanako's
// comment was shown just before.
TEST_F(GradesDialog, APlayerWithoutCompletedGamesLeavesEveryCommentEmpty) {
    model.selectPlayer(indexOf("花子"));
    ASSERT_FALSE(model.comment().empty());
    model.selectPlayer(indexOf("太郎"));
    for (int index = 0; index <= 10; ++index) {
        model.showComment(index);
        EXPECT_EQ(model.comment(), "") << index;
    }
}

// No leaves the file byte for byte as it was. The question is a system-modal Yes/No naming the
// player. Yes turns the file back into a fresh file, shows level 1 as "------" and empties the
// comment.
TEST_F(GradesDialog, ClearingAsksAndOnlyYesRewritesTheFile) {
    model.selectPlayer(indexOf("花子"));
    const std::string path = temp.file("花子.rec");
    const Bytes before = ReadBytes(path);

    prompter.nextAnswer = MessageAnswer::No;
    EXPECT_FALSE(model.clearSelected(prompter));
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const Message& question = prompter.shown[0];
    EXPECT_EQ(question.title, "個人成績クリアの確認");
    EXPECT_EQ(question.text, "花子さんの個人成績をクリアします。\r\nよろしいですか？");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_TRUE(question.systemModal);

    prompter.nextAnswer = MessageAnswer::Yes;
    EXPECT_TRUE(model.clearSelected(prompter));
    EXPECT_EQ(ReadBytes(path), FreshFile());
    EXPECT_EQ(model.table().rows[1].completed, "------");
    EXPECT_EQ(model.comment(), "");
}

}  // namespace
}  // namespace zephron::testing
