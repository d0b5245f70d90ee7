// One entry a part of the program puts into the main window's menus. A part describes its entries
// (where they go, what they say, when they can be chosen) and gives each the function it runs;
// the main window builds its menus from these and never names the part.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/ui_command.h"
#include "core/view_state.h"

namespace zephron::ui {

// The entry, in no menu, that sends the replay shown to the internet ranking: one part registers
// it, the ranking windows run it when it is there.
inline constexpr char kOnlineRankingEntry[] = "netRanking";

struct MenuAction {
    QString id;  // unique; the entry's object name
    // The top menu's caption, then each submenu's caption; empty: the entry is in no menu and is
    // only run by its id (a window another part opens for this one).
    QStringList path;
    QString text;
    // Where in its menu: entries are sorted by it, and a separator stands between two entries
    // whose places differ in the tens. A submenu stands at the place of its first entry.
    int place = 0;
    QString submenuId;  // the object name of the innermost submenu of `path`, when the entry makes it
    // The engine's key intent that runs this entry as well.
    std::optional<core::UiCommand> shortcut;
    bool checkable = false;
    // When the entry can be chosen, from the view state; unset: always.
    std::function<bool(const core::ViewState&)> enabled;
    // Whether a checkable entry shows its check mark, from the view state; unset: the entry's own.
    std::function<bool(const core::ViewState&)> checked;
    // What choosing it does; unset: the part that runs it is not in this program and the entry
    // shows, disabled.
    std::function<void()> run;

    MenuAction& inSubmenu(QString name) {
        submenuId = std::move(name);
        return *this;
    }
    MenuAction& onKey(core::UiCommand key) {
        shortcut = key;
        return *this;
    }
    MenuAction& isCheckable() {
        checkable = true;
        return *this;
    }
    MenuAction& enabledWhen(std::function<bool(const core::ViewState&)> rule) {
        enabled = std::move(rule);
        return *this;
    }
    MenuAction& checkedWhen(std::function<bool(const core::ViewState&)> rule) {
        checked = std::move(rule);
        return *this;
    }
};

// An entry at `place` in the menu at `path`, always available, with nothing to run yet.
inline MenuAction MenuEntry(const char* id, QStringList path, QString text, int place) {
    MenuAction a;
    a.id = QString::fromLatin1(id);
    a.path = std::move(path);
    a.text = std::move(text);
    a.place = place;
    return a;
}

}  // namespace zephron::ui
