// The player windows forward their boxes and list to the models and show what changed.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "players/ui/file_merge_window.h"
#include "players/ui/file_set_window.h"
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

// "プレイヤー登録", "ファイルの設定" and the merge window each have "ヘルプ" for their topic;
// it is disabled when the help is not installed.
TEST_F(PlayerWindowsTest, TheFileAndPlayerDialogsHaveTheirHelpButton) {
    const QDir help(QString::fromStdString(folder.file("help")));
    ASSERT_TRUE(help.mkpath(QStringLiteral(".")));
    for (int topic : {19, 20, 33, 62}) {
        QFile page(help.filePath(QStringLiteral("topic-%1.html").arg(topic)));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    const auto helpOf = [](const QWidget& w) { return w.findChild<QPushButton*>(QStringLiteral("cmdHelp")); };

    PlayerDialogModel entryModel(roster, prompter);
    players::PlayerWindow entry(
        entryModel, QString::fromStdString(folder.path()), [] {}, nullptr,
        help.filePath(QStringLiteral("topic-19.html")));
    FileSetModel setModel(FileSetMode::All, settings, prompter);
    players::FileSetWindow fileSetWindow(setModel, help.filePath(QStringLiteral("topic-20.html")));
    FileMergeModel mergeModel(MergeKind::Ranking, settings, prompter, nullptr);
    players::FileMergeWindow merge(mergeModel, help.path());
    for (const QWidget* w : std::initializer_list<const QWidget*>{&entry, &fileSetWindow, &merge}) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_NE(helpOf(*w), nullptr);
        EXPECT_EQ(helpOf(*w)->text(), QStringLiteral("ヘルプ"));
        EXPECT_TRUE(helpOf(*w)->isEnabled());
    }
    players::FileSetWindow withoutHelp(setModel, QString::fromStdString(folder.file("none.html")));
    ASSERT_NE(helpOf(withoutHelp), nullptr);
    EXPECT_FALSE(helpOf(withoutHelp)->isEnabled());
}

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
