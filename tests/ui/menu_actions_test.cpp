// Every part's menu entries: when each can be chosen, as a function of the view state.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/parts.h"

namespace zephron::ui {
namespace {

using Gate = bool core::MenuView::*;

// The flags of the view state that gate an entry; an entry not listed is always available.
const std::map<std::string, Gate>& Gates() {
    // The map is built once, on the first call, and then shared. Two ids, mnuOrgPitch and
    // mnuOrgPitchList, point at the same orgPitch flag, so one flag may gate several entries. The
    // oneReplay flag gates none of the listed ids.
    static const std::map<std::string, Gate> gates{
        {"mnuReplay_Save", &core::MenuView::replaySave}, {"mnuHaikyu", &core::MenuView::haikyu},
        {"mnuOrgPitch", &core::MenuView::orgPitch},      {"mnuOrgPitchList", &core::MenuView::orgPitch},
        {"mnuResultShow", &core::MenuView::resultShow},  {"mnuPennant_New", &core::MenuView::game},
    };
    return gates;
}

// An entry with no enabled predicate counts as enabled in every view state; otherwise its
// predicate alone decides.
bool EnabledIn(const MenuAction& a, const core::ViewState& v) {
    return !a.enabled || a.enabled(v);
}

// Every entry must be enabled with all six flags set, then face each flag cleared in turn. Only
// clearing the flag that Gates() lists for it may turn it off. For example, mnuHaikyu goes off
// only when haikyu is cleared, and an entry with no gate stays on in all six cases.
TEST(MenuActions, EachEntryFollowsItsOwnFlagOfTheViewStateAndNoOther) {
    const Gate flags[] = {&core::MenuView::replaySave, &core::MenuView::haikyu, &core::MenuView::orgPitch,
                          &core::MenuView::resultShow, &core::MenuView::game,   &core::MenuView::oneReplay};
    core::ViewState open;
    for (Gate flag : flags)
        open.menus.*flag = true;
    // Counts the entries found in Gates(). Comparing the count with the map size at the end
    // catches a gated id that no part registers.
    int gated = 0;
    for (const MenuAction& a : app::AllMenuActions()) {
        const std::string id = a.id.toStdString();
        if (id == "mnuTaisen")
            continue;  // follows the match's accepting state (tests/network)
        const auto gate = Gates().find(id);
        EXPECT_TRUE(EnabledIn(a, open)) << id;
        for (Gate flag : flags) {
            core::ViewState closed = open;
            closed.menus.*flag = false;
            const bool gatedByThis = gate != Gates().end() && gate->second == flag;
            EXPECT_EQ(EnabledIn(a, closed), !gatedByThis) << id;
        }
        gated += gate != Gates().end() ? 1 : 0;
    }
    EXPECT_EQ(gated, static_cast<int>(Gates().size())) << "every gated entry is registered by its part";
}

// The test returns at the first mnuHaikyu entry, so reaching the FAIL means no entry has that id.
TEST(MenuActions, ThePerBallListEntryIsCheckedWhileTheListShows) {
    for (const MenuAction& a : app::AllMenuActions()) {
        if (a.id != QLatin1String("mnuHaikyu"))
            continue;
        // Both the checkable mark and the checked predicate must be present before checked is
        // called below.
        ASSERT_TRUE(a.checkable && a.checked);
        core::ViewState v;
        v.data.visible = true;
        EXPECT_TRUE(a.checked(v));
        v.data.visible = false;
        EXPECT_FALSE(a.checked(v));
        return;
    }
    FAIL() << "no per-ball list entry";
}

// The map counts each id, so a second sighting makes the count 2 and fails. An entry with an empty
// path is not placed in a menu and is skipped. For the others only the first path element, the top
// menu, is checked against the seven titles.
TEST(MenuActions, IdsAreUniqueAndEveryMenuEntryHasAPlaceInAnExistingTopMenu) {
    const QStringList tops{"ファイル", "ゲーム", "表示", "サウンド", "設定", "ツール", "ヘルプ"};
    std::map<QString, int> seen;
    for (const MenuAction& a : app::AllMenuActions()) {
        EXPECT_EQ(++seen[a.id], 1) << a.id.toStdString();
        if (!a.path.isEmpty()) {
            EXPECT_TRUE(tops.contains(a.path.front())) << a.id.toStdString();
        }
    }
}

}  // namespace
}  // namespace zephron::ui
