/*
 * Drives the player-maintenance dialog model and the player-select model against a real player
 * file in the fixture's folder. Each test starts from a newly created file whose only listed entry
 * is the visitor. It fills the three text boxes, calls registerPlayer, change or remove, then
 * checks the returned outcome, the prompter's recorded messages, the roster table and the raw file
 * bytes. The select tests reuse that setup and add a face loader stub that records every path it
 * is given.
 */
#include "players/model/player_dialog_model.h"

#include "core/settings_keys.h"
#include "players/model/player_select_model.h"
#include "players_fixture.h"

using namespace zephron::core;
using namespace zephron::players;

namespace zephron::testing {
namespace {

class PlayerDialogTest : public PlayersTest {
  protected:
    // Creates the file at the configured player path before open, so every test starts with the
    // visitor as the only list item.
    void SetUp() override {
        ASSERT_TRUE(CreatePlayerFile(path()));
        ASSERT_TRUE(dialog.open());
    }
    std::string path() const { return settings.playerFilePath(); }

    // Registers a player through the boxes; true when it was written.
    bool registerPlayer(const std::string& name, const std::string& handicap = "0",
                        const std::string& face = "") {
        // The boxes take name, face and handicap in that order, which differs from this helper's
        // parameter order.
        dialog.boxes() = {name, face, handicap};
        return dialog.registerPlayer().fileWritten;
    }

    // dialog is built from roster, so roster must be declared first.
    PlayerRoster roster{settings, prompter, fileSet};
    PlayerDialogModel dialog{roster, prompter};
};

TEST_F(PlayerDialogTest, RegistrationTakesTheFirstFreeSlotAndItsNumberAsCode) {
    // Spaces around the name and the face are trimmed. The first free slot is 2, and that number
    // becomes the code.
    ASSERT_TRUE(registerPlayer("  太郎 ", "120", " C:\\bmp\\t.jpg "));
    ASSERT_TRUE(registerPlayer("花子"));
    EXPECT_EQ(dialog.listItems(), (std::vector<std::string>{"ビジター", "太郎", "花子"}));
    const PlayerRecord& taro = roster.table()[1].record;
    EXPECT_EQ(taro.playerCode, 2);
    EXPECT_EQ(taro.playerName, "太郎");
    EXPECT_EQ(taro.faceFile, "C:\\bmp\\t.jpg");
    EXPECT_EQ(taro.handicap, 120);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PlayerDialogTest, AfterDeletingSlotFiveTheNextRegistrationTakesSlotFive) {
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        ASSERT_TRUE(registerPlayer(name));
    // Slots 1 to 7 now hold the visitor and a to f, so 8 is the next never-used slot.
    dialog.select(4);  // "d" in slot 5
    ASSERT_EQ(dialog.codeLabel(), "5");
    ASSERT_TRUE(dialog.remove().fileWritten);
    // Registration takes the lowest free slot, the 5 just freed, rather than 8, and its code
    // follows the slot.
    ASSERT_TRUE(registerPlayer("new"));
    EXPECT_EQ(roster.table()[4].record.playerName, "new");
    EXPECT_EQ(roster.table()[4].record.playerCode, 5);
    EXPECT_EQ(roster.table()[4].slot, 5);
}

// The visitor holds slot 1 and the loop fills slots 2 to 30. All thirty are used, so the next
// registration fails with one warning and leaves the file unchanged.
TEST_F(PlayerDialogTest, WithThirtyPlayersRegistrationIsRefusedAndTheFileUnchanged) {
    for (int i = 2; i <= 30; ++i)
        ASSERT_TRUE(registerPlayer("p" + std::to_string(i)));
    const Bytes before = readAll(path());
    EXPECT_FALSE(registerPlayer("extra"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "プレイヤー登録エラー");
    EXPECT_EQ(prompter.shown[0].text, "これ以上登録できません");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(readAll(path()), before);
}

// Handicaps 0 and 1000 are accepted, 1001 and -1 are out of range, and empty or partly numeric
// text is not a number. A blank or space-only name is refused before the handicap is looked at, as
// the last row's bad handicap shows.
TEST_F(PlayerDialogTest, NameAndHandicapChecksOfRegistrationAndChange) {
    struct Case {
        const char* name;
        const char* handicap;
        const char* title;  // nullptr: accepted
        const char* text;
    };
    const Case cases[] = {
        {"太郎", "1000", nullptr, nullptr},
        {"太郎", "0", nullptr, nullptr},
        {"太郎", "1001", "ハンデ入力エラー", "ハンデは0～1000までです"},
        {"太郎", "-1", "ハンデ入力エラー", "ハンデは0～1000までです"},
        {"太郎", "", "ハンデ入力エラー", "数値を入力してください"},
        {"太郎", "12a", "ハンデ入力エラー", "数値を入力してください"},
        {"   ", "10", "名前入力エラー", "名前は省略出来ません"},
        {"", "abc", "名前入力エラー", "名前は省略出来ません"},  // the name is checked first
    };
    // Puts a player at list position 1 so that change has an entry to select. Rows that are
    // accepted register further players and rewrite this one.
    ASSERT_TRUE(registerPlayer("変更用"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.handicap);
        for (bool change : {false, true}) {
            // Messages are cleared for each attempt, so each refusal must show exactly one, and
            // the file is compared before and after.
            prompter.shown.clear();
            const Bytes before = readAll(path());
            bool written;
            if (change) {
                dialog.select(1);
                dialog.boxes() = {c.name, "", c.handicap};
                written = dialog.change().fileWritten;
            } else {
                written = registerPlayer(c.name, c.handicap);
            }
            if (c.title == nullptr) {
                EXPECT_TRUE(written);
                continue;
            }
            EXPECT_FALSE(written);
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].title, c.title);
            EXPECT_EQ(prompter.shown[0].text, c.text);
            EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
            EXPECT_EQ(readAll(path()), before);
        }
    }
}

TEST_F(PlayerDialogTest, AFacePathTooLongForTheSlotIsRefused) {
    // The name takes 10 bytes in the file, leaving room for a 109-byte face path; 110 bytes are
    // refused.
    EXPECT_FALSE(registerPlayer("一二三四五", "0", std::string(110, 'f')));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "プレイヤー登録エラー");
    EXPECT_TRUE(registerPlayer("一二三四五", "0", std::string(109, 'f')));
}

TEST_F(PlayerDialogTest, ChangeAsksFirstAndRewritesTheSelectedPlayersSlot) {
    ASSERT_TRUE(registerPlayer("太郎", "10"));
    ASSERT_TRUE(registerPlayer("花子", "20"));
    dialog.select(1);
    EXPECT_EQ(dialog.boxes().name, "太郎");
    EXPECT_EQ(dialog.boxes().handicap, "10");
    dialog.boxes().handicap = "300";

    const Bytes before = readAll(path());
    // The scripted No stops change at its confirmation. The following change gets the prompter's
    // default Yes and writes.
    prompter.answers = {MessageAnswer::No};
    EXPECT_FALSE(dialog.change().fileWritten);
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The trailing space in the title is part of the expected text.
    EXPECT_EQ(prompter.shown[0].title, "変更の確認 ");
    EXPECT_EQ(prompter.shown[0].text, "変更しますか");
    EXPECT_EQ(prompter.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(readAll(path()), before);

    EXPECT_TRUE(dialog.change().fileWritten);
    EXPECT_EQ(roster.table()[1].record.handicap, 300);
    EXPECT_EQ(roster.table()[2].record.handicap, 20);
    EXPECT_EQ(dialog.selection(), 1);  // the same position is selected again
    EXPECT_EQ(dialog.boxes().handicap, "300");
}

TEST_F(PlayerDialogTest, ChangingOrDeletingTheCurrentPlayerUpdatesIt) {
    ASSERT_TRUE(registerPlayer("太郎", "10", "t.jpg"));
    ASSERT_TRUE(registerPlayer("花子", "20"));
    // Makes code 2 current, the first player registered, who sits at list position 1.
    roster.selectByCode(2);

    dialog.select(2);  // not the current player
    dialog.boxes().handicap = "25";
    EXPECT_FALSE(dialog.change().currentChanged);
    EXPECT_EQ(roster.current().handicap, 10);

    dialog.select(1);
    dialog.boxes().name = "タロウ";
    EXPECT_TRUE(dialog.change().currentChanged);
    EXPECT_EQ(roster.current().playerName, "タロウ");

    dialog.select(1);
    const PlayerDialogOutcome deleted = dialog.remove();
    EXPECT_TRUE(deleted.currentChanged);
    // Removing the current player falls back to a visitor record whose code is 0.
    EXPECT_EQ(roster.current(), VisitorPlayer());
    EXPECT_EQ(roster.current().playerCode, 0);
    EXPECT_EQ(prompter.shown.back().title, "削除の確認");
    EXPECT_EQ(prompter.shown.back().text, "削除しますか");
    EXPECT_EQ(dialog.listItems(), (std::vector<std::string>{"ビジター", "花子"}));
    // The deleted slot keeps its fields behind the free mark.
    const Bytes file = readAll(path());
    // Byte 128 is the mark of slot 2, the deleted player's slot. The record behind it still
    // decodes with the changed name.
    EXPECT_EQ(file[128], '*');
    EXPECT_EQ(DecodePlayerRecord(file.data() + 128, 128).playerName, "タロウ");
}

TEST_F(PlayerDialogTest, TheFirstEntryCanBeNeitherChangedNorDeleted) {
    ASSERT_TRUE(registerPlayer("太郎"));
    const Bytes before = readAll(path());
    // List position 0 is the visitor. There, change and remove do nothing and show no message.
    dialog.select(0);
    EXPECT_FALSE(dialog.changeAndDeleteEnabled());
    EXPECT_FALSE(dialog.change().fileWritten);
    EXPECT_FALSE(dialog.remove().fileWritten);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(readAll(path()), before);
    dialog.select(1);
    EXPECT_TRUE(dialog.changeAndDeleteEnabled());
}

TEST_F(PlayerDialogTest, AfterTheListIsRefilledNothingIsSelected) {
    ASSERT_TRUE(registerPlayer("太郎"));
    ASSERT_TRUE(registerPlayer("花子"));
    dialog.select(2);
    // Removing refills the list and clears the selection, so the next change and remove each warn
    // that no player is selected.
    ASSERT_TRUE(dialog.remove().fileWritten);
    prompter.shown.clear();
    EXPECT_FALSE(dialog.change().fileWritten);
    EXPECT_FALSE(dialog.remove().fileWritten);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].title, "変更エラー");
    EXPECT_EQ(prompter.shown[0].text, "プレイヤーが選択されていません");
    EXPECT_EQ(prompter.shown[1].title, "プレイヤー削除エラー");
    EXPECT_EQ(prompter.shown[1].text, "プレイヤーが選択されていません");
}

class PlayerSelectTest : public PlayerDialogTest {
  protected:
    std::vector<std::string> faces;
    // The stub records each face path it is given and reports failure only for missing.jpg.
    PlayerSelectModel select{roster, settings, prompter, [this](const std::string& path) {
                                 faces.push_back(path);
                                 return path != "missing.jpg";
                             }};
};

TEST_F(PlayerSelectTest, NothingChosenIsRefused) {
    // std::nullopt means no list entry was chosen.
    const PlayerSelectOutcome outcome = select.choose(std::nullopt);
    EXPECT_FALSE(outcome.closed);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "プレイヤー選択エラー");
    EXPECT_EQ(prompter.shown[0].text, "プレイヤーを選択してください");
}

TEST_F(PlayerSelectTest, ChoosingTheVisitorTurnsPersonalRecordingOff) {
    ASSERT_TRUE(settings.writeFlag(setting::RecordResults, true));
    ASSERT_TRUE(registerPlayer("太郎", "40", "t.jpg"));
    ASSERT_TRUE(select.open());

    // Choosing a registered player keeps recording on.
    PlayerSelectOutcome outcome = select.choose(1);
    EXPECT_TRUE(outcome.closed && outcome.currentChanged && outcome.faceShown);
    EXPECT_FALSE(outcome.recordingOff);
    EXPECT_EQ(roster.current().playerName, "太郎");
    EXPECT_EQ(roster.current().handicap, 40);
    EXPECT_TRUE(settings.recordResults());

    // Choosing position 0, the visitor, turns recording off in the settings. The visitor's empty
    // face path is still passed to the loader.
    outcome = select.choose(0);
    EXPECT_TRUE(outcome.recordingOff);
    EXPECT_FALSE(settings.recordResults());
    EXPECT_EQ(roster.current().playerName, "ビジター");
    EXPECT_EQ(faces, (std::vector<std::string>{"t.jpg", ""}));
}

TEST_F(PlayerSelectTest, AFaceThatCannotBeLoadedClosesTheDialogWithTheChoiceMade) {
    ASSERT_TRUE(settings.writeFlag(setting::RecordResults, true));
    // A visitor entry with a missing face: recording stays on, the step after the face is skipped.
    dialog.select(0);
    // The new entry carries the visitor's name but is a registered player at list position 1.
    // Choosing it keeps recording on, and the failed face load shows one error while the choice
    // still takes effect.
    ASSERT_TRUE(registerPlayer("ビジター", "0", "missing.jpg"));
    ASSERT_TRUE(select.open());
    const PlayerSelectOutcome outcome = select.choose(1);
    EXPECT_TRUE(outcome.closed);
    EXPECT_TRUE(outcome.currentChanged);
    EXPECT_FALSE(outcome.faceShown);
    EXPECT_FALSE(outcome.recordingOff);
    EXPECT_TRUE(settings.recordResults());
    EXPECT_EQ(roster.current().faceFile, "missing.jpg");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "顔ファイルオープンエラー");
    EXPECT_EQ(prompter.shown[0].text, "顔ファイルが指定の場所にありません");
}

}  // namespace
}  // namespace zephron::testing
