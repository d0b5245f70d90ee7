/*
 * Builds the main window's menu bar and lets other code add entries to it. Every entry carries an
 * integer place in a Qt property, and each insertion rebuilds its whole menu: entries are sorted
 * by place and separators are redrawn wherever the tens digit changes, so entries can be added in
 * any order. BuildMainMenu makes the fixed entries at fixed places, leaving gaps between them.
 * PlaceEntry finds a top menu by caption, walks or creates submenus by caption, and inserts the
 * entry at its place.
 */
#include "ui/main_menu.h"

#include <QActionGroup>
#include <algorithm>

#include "ui/training_selection.h"

namespace zephron::ui {
namespace {

// Property name that holds an entry's place; an entry without it reads as 0 through
// QVariant::toInt.
constexpr const char* kPlace = "menuPlace";

int placeOf(const QAction* a) {
    return a->property(kPlace).toInt();
}

// Puts the menu's entries in the order of their places, a separator between groups of tens.
void arrange(QMenu* menu) {
    // Old separators are deleted rather than kept, because they are all redrawn from the places
    // below; a separator added by hand would not survive the next insertion.
    QList<QAction*> entries;
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        if (a->isSeparator())
            delete a;
        else
            entries << a;
    }
    // A stable sort, so entries with equal places keep the order they already had in the menu.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QAction* a, const QAction* b) { return placeOf(a) < placeOf(b); });
    for (int i = 0; i < entries.size(); ++i) {
        // Example: places 9 and 10 give 0 and 1, so a separator goes between them; places 10 and
        // 12 both give 1, so none does.
        if (i > 0 && placeOf(entries[i - 1]) / 10 != placeOf(entries[i]) / 10)
            menu->addSeparator();
        menu->addAction(entries[i]);
    }
}

// Sets the place before adding the entry, so arrange sorts the new entry along with the rest.
void put(QMenu* menu, int place, QAction* action) {
    action->setProperty(kPlace, place);
    menu->addAction(action);
    arrange(menu);
}

// The action is parented to the menu, which therefore owns it; captions are read as UTF-8 and
// object names as Latin-1.
QAction* entry(QMenu* menu, int place, const char* caption, const char* name, bool checkable = false) {
    auto* a = new QAction(QString::fromUtf8(caption), menu);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    put(menu, place, a);
    return a;
}

// The submenu is placed through its menuAction, so it is sorted and grouped like any other entry.
QMenu* submenu(QMenu* parent, int place, const QString& caption, const QString& name) {
    auto* m = new QMenu(caption, parent);
    m->setObjectName(name);
    put(parent, place, m->menuAction());
    return m;
}

QMenu* submenu(QMenu* parent, int place, const char* caption, const char* name) {
    return submenu(parent, place, QString::fromUtf8(caption), QString::fromLatin1(name));
}

QMenu* topMenu(QMenuBar* bar, const char* caption, const char* name) {
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// Only entries that open a submenu are matched, and the match is on the exact caption; a plain
// entry with the same text is ignored.
QMenu* childMenu(const QMenu* parent, const QString& caption) {
    for (QAction* a : parent->actions()) {
        if (a->menu() != nullptr && a->text() == caption)
            return a->menu();
    }
    return nullptr;
}

// A set of entries of which exactly one is checked.
template <std::size_t N>
void choiceGroup(QMenu* menu, std::array<QAction*, N>& out, std::initializer_list<const char*> captions,
                 const char* name, int first) {
    // The group is parented to the menu, and being exclusive it unchecks the other entries when
    // one is checked.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    // Slots in `out` are filled from `first`, so with first 1 slot 0 stays null, and `out` must
    // hold first plus the number of captions. Places run 10+first upward, so a group of up to ten
    // stays within one tens group, without separators.
    int i = first;
    for (const char* caption : captions) {
        out[i] = entry(menu, 10 + i, caption, (std::string(name) + "_" + std::to_string(i)).c_str(), true);
        group->addAction(out[i]);
        ++i;
    }
}

}  // namespace

// The window's own entries. The places left free between them are where the other parts' entries
// go (each part's menu_actions file says where).
MainMenu BuildMainMenu(QMenuBar* bar) {
    MainMenu m;
    m.bar = bar;
    m.file = topMenu(bar, "ファイル", "mnuFile");
    m.quit = entry(m.file, 90, "終了", "mnuEnd");

    m.game = topMenu(bar, "ゲーム", "mnuGame");
    QMenu* individual = submenu(m.game, 10, "個人戦モード", "mnuKojin");
    for (int level = 1; level <= 10; ++level) {
        // level % 10 puts the key digit in the caption, so level 10 shows "(0)". Places 0 to 9
        // keep all ten entries in one group, and m.level[0] stays null.
        const std::string caption =
            TrainingSelection::optionCaption(level) + " (" + std::to_string(level % 10) + ")";
        m.level[level] = entry(individual, level - 1, caption.c_str(),
                               ("mnuLevel_" + std::to_string(level)).c_str(), true);
    }
    // Place 11 shares the tens digit with the 個人戦モード submenu at 10, so no separator falls between
    // them; 特訓モード at 30 starts a new group.
    m.oneReplayMenu = submenu(m.game, 11, "１球リプレイ", "mnuOneReplay");
    m.oneReplay[0] = entry(m.oneReplayMenu, 0, "ノーマル(F2)", "mnuOneReplay_0");
    m.oneReplay[1] = entry(m.oneReplayMenu, 1, "スロー(F3)", "mnuOneReplay_1");
    m.oneReplay[2] = entry(m.oneReplayMenu, 2, "超スロー(F4)", "mnuOneReplay_2");
    m.training = entry(m.game, 30, "特訓モード (T)", "mnuTokkun");

    m.view = topMenu(bar, "表示", "mnuView");
    m.komento = entry(m.view, 11, "コメント (K)", "mnuKomento", true);
    m.memo = entry(m.view, 12, "メモ(M)", "mnuMemo", true);
    choiceGroup(submenu(m.view, 30, "ボールサイズ", "mnuBall_Size"), m.ballSize,
                {"小", "中", "大", "特大", "超大"}, "mnuBall_Size", 1);
    choiceGroup(submenu(m.view, 31, "ボールの色", "mnuBall_Color"), m.ballColour, {"白", "黒", "緑"},
                "mnuBall_Color", 1);
    choiceGroup(submenu(m.view, 32, "背景の色", "mnuBack_Color"), m.background, {"水色", "黒", "白"},
                "mnuBack_Color", 1);
    choiceGroup(submenu(m.view, 40, "表示倍率", "mnuZoom"), m.zoom,
                {"100%", "125%", "150%", "200%", "250%", "300%"}, "mnuZoom", 0);

    // The ON/OFF choice sits directly in the top menu rather than in a submenu.
    choiceGroup(topMenu(bar, "サウンド", "mnuSound"), m.sound, {"ON", "OFF"}, "mnuSnd", 0);

    QMenu* settings = topMenu(bar, "設定", "mnuSettei");
    m.resultRec = entry(settings, 20, "個人成績を記録する", "mnuResultRec", true);
    m.panic = entry(settings, 21, "パニックモードを使用する", "mnuPanic", true);

    m.tools = topMenu(bar, "ツール", "mnuTool");

    m.help = topMenu(bar, "ヘルプ", "mnuHelp");
    m.helpContents = entry(m.help, 10, "目次", "mnuHelpContents");
    m.homePage = entry(m.help, 20, "作者ﾎｰﾑﾍﾟｰｼﾞへ", "mnuHomePage");
    m.version = entry(m.help, 21, "ﾊﾞｰｼﾞｮﾝ情報", "mnuVersion");

    // Parented to the bar for ownership only; it is never added to the bar.
    m.popup = new QMenu(QString::fromUtf8("ポップアップ１"), bar);
    m.popup->setObjectName("mnuPop1");
    m.popupQuit = entry(m.popup, 0, "ゲームの終了", "mnuPop1_End");
    return m;
}

// If several top menus share the caption, the last one wins, because the loop does not stop at the
// first match. A submenu that already exists moves to a lower place when a new entry asks for one,
// so it sits at the lowest place of its entries. submenuId names only the last path level; any
// intermediate submenu created along the way has an empty object name.
QMenu* PlaceEntry(const MainMenu& m, const QStringList& path, int place, QAction* action,
                  const QString& submenuId) {
    if (path.isEmpty())
        return nullptr;
    QMenu* menu = nullptr;
    for (QAction* a : m.bar->actions()) {
        if (a->menu() != nullptr && a->text() == path.front())
            menu = a->menu();
    }
    if (menu == nullptr)
        return nullptr;
    for (int i = 1; i < path.size(); ++i) {
        QMenu* sub = childMenu(menu, path[i]);
        if (sub == nullptr) {
            sub = submenu(menu, place, path[i], i + 1 == path.size() ? submenuId : QString());
        } else if (place < placeOf(sub->menuAction())) {
            sub->menuAction()->setProperty(kPlace, place);
            arrange(menu);
        }
        menu = sub;
    }
    put(menu, place, action);
    return menu;
}

}  // namespace zephron::ui
