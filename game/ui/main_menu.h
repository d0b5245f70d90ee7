// The menu bar of the main window with its exact captions, and the hidden popup menu.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

namespace zephron::ui {

struct MainMenu {
    // ファイル
    QMenu* file = nullptr;
    QAction* fileSettings = nullptr;
    QAction* mergeRanking = nullptr;
    QAction* mergePennant = nullptr;
    QAction* openReplay = nullptr;
    QAction* saveReplay = nullptr;
    QAction* quit = nullptr;
    // ゲーム
    QMenu* game = nullptr;
    std::array<QAction*, 11> level{};  // 1-10
    QMenu* oneReplayMenu = nullptr;
    std::array<QAction*, 3> oneReplay{};
    QAction* pennantNew = nullptr;
    QAction* pennantContinue = nullptr;
    QAction* taisen = nullptr;
    QAction* acceptMatches = nullptr;
    QAction* training = nullptr;
    QAction* originalPitcher = nullptr;
    QAction* pitcherList = nullptr;
    // 表示
    QMenu* view = nullptr;
    QMenu* tools = nullptr;
    QMenu* help = nullptr;
    QAction* haikyu = nullptr;
    QAction* komento = nullptr;
    QAction* memo = nullptr;
    QAction* ranking = nullptr;
    QAction* allTimeRanking = nullptr;
    QAction* personalResults = nullptr;
    std::array<QAction*, 6> ballSize{};    // 1-5
    std::array<QAction*, 4> ballColour{};  // 1-3
    std::array<QAction*, 4> background{};  // 1-3
    std::array<QAction*, 6> zoom{};        // kit::kZoomChoices, in that order
    // サウンド
    std::array<QAction*, 2> sound{};  // 0 ON, 1 OFF
    // 設定
    QAction* playerEntry = nullptr;
    QAction* playerSelect = nullptr;
    QAction* restartSettings = nullptr;
    QAction* resultRec = nullptr;
    QAction* panic = nullptr;
    // ツール
    QAction* pitcherEditor = nullptr;
    // ヘルプ
    QAction* helpContents = nullptr;
    QAction* userId = nullptr;
    QAction* homePage = nullptr;
    QAction* version = nullptr;
    // ポップアップ１, never in the bar: the tray icon's menu.
    QMenu* popup = nullptr;
    QAction* popupQuit = nullptr;
};

// Builds every menu into `bar`; entries start enabled and unchecked.
MainMenu BuildMainMenu(QMenuBar* bar);

}  // namespace zephron::ui
