// The player windows forward their boxes and list to the models and show what changed.
#include <QTest>

#include "players/ui/player_select_window.h"
#include "players/ui/player_window.h"
#include "players_fixture.h"

using namespace zephron::players;

namespace zephron::testing {
namespace {

class PlayerWindowsTest : public PlayersTest {
  protected:
    void SetUp() override { ASSERT_TRUE(CreatePlayerFile(settings.playerFilePath())); }
    PlayerRoster roster{settings, prompter, fileSet};
};

TEST_F(PlayerWindowsTest, RegisteringChangingAndSelectingReachTheFileAndTheMainWindow) {
    PlayerDialogModel model(roster, prompter);
    int refreshed = 0;
    players::PlayerWindow entry(model, QString::fromStdString(folder.path()), [&] { ++refreshed; });
    ASSERT_EQ(entry.list()->count(), 1);

    entry.nameBox()->setText(QStringLiteral(" 花子 "));
    entry.handicapBox()->setText(QStringLiteral("120"));
    entry.button("cmdTouroku")->click();
    ASSERT_EQ(entry.list()->count(), 2);
    EXPECT_EQ(entry.list()->item(1)->text(), QStringLiteral("花子"));
    // The handicap box takes digits only, four at most.
    entry.handicapBox()->clear();
    QTest::keyClicks(entry.handicapBox(), QStringLiteral("12a345"));
    EXPECT_EQ(entry.handicapBox()->text(), QStringLiteral("1234"));

    // The visitor's row cannot be changed or deleted; another row can.
    entry.list()->setCurrentRow(0);
    EXPECT_FALSE(entry.button("cmdHenkou")->isEnabled());
    entry.list()->setCurrentRow(1);
    EXPECT_TRUE(entry.button("cmdHenkou")->isEnabled());
    EXPECT_EQ(entry.handicapBox()->text(), QStringLiteral("120"));

    std::vector<std::string> shown;
    PlayerSelectModel selectModel(roster, settings, prompter);
    players::PlayerSelectWindow select(
        selectModel, [&](const PlayerSelectOutcome&) { shown.push_back(roster.current().playerName); },
        roster);
    select.choose();  // nothing chosen: a warning, nobody changes
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(prompter.shown.back().text, "プレイヤーを選択してください");
    select.list()->setCurrentRow(1);
    select.choose();
    ASSERT_EQ(shown, std::vector<std::string>{"花子"});
    EXPECT_EQ(roster.current().handicap, 120);

    // Changing the current player shows the change on the main window at once.
    entry.list()->setCurrentRow(1);
    entry.handicapBox()->setText(QStringLiteral("300"));
    entry.button("cmdHenkou")->click();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(roster.current().handicap, 300);
    EXPECT_EQ(entry.list()->currentRow(), 1);
}

}  // namespace
}  // namespace zephron::testing
