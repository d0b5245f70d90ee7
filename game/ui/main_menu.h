// The menu bar of the main window with its exact captions, and the hidden popup menu. The bar
// holds the window's own entries; the other parts' entries are placed into it by their path and
// place (ui/menu_action.h).
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <array>

namespace zephron::ui {

struct MainMenu {
    QMenuBar* bar = nullptr;
    // ファイル
    QMenu* file = nullptr;
    QAction* quit = nullptr;
    // ゲーム
    QMenu* game = nullptr;
    std::array<QAction*, 11> level{};  // 1-10
    QMenu* oneReplayMenu = nullptr;
    std::array<QAction*, 3> oneReplay{};
    QAction* training = nullptr;
    // 表示
    QMenu* view = nullptr;
    QMenu* tools = nullptr;
    QMenu* help = nullptr;
    QAction* komento = nullptr;
    QAction* memo = nullptr;
    std::array<QAction*, 6> ballSize{};    // 1-5
    std::array<QAction*, 4> ballColour{};  // 1-3
    std::array<QAction*, 4> background{};  // 1-3
    std::array<QAction*, 6> zoom{};        // kit::kZoomChoices, in that order
    // サウンド
    std::array<QAction*, 2> sound{};  // 0 ON, 1 OFF
    // 設定
    QAction* resultRec = nullptr;
    QAction* panic = nullptr;
    // ヘルプ
    QAction* helpContents = nullptr;
    QAction* homePage = nullptr;
    QAction* version = nullptr;
    // ポップアップ１, never in the bar: the tray icon's menu.
    QMenu* popup = nullptr;
    QAction* popupQuit = nullptr;
};

// Builds every menu into `bar` with the window's own entries; entries start enabled and unchecked.
MainMenu BuildMainMenu(QMenuBar* bar);

// Puts `action` into the menu at `path` (a top menu's caption, then submenu captions; a missing
// submenu is made, named `submenuId`) at `place`: sorted by place, with a separator between
// places that differ in the tens. Returns the menu it went into, or null when no top menu has
// that caption.
QMenu* PlaceEntry(const MainMenu& menu, const QStringList& path, int place, QAction* action,
                  const QString& submenuId = {});

}  // namespace zephron::ui
