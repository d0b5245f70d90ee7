#include "ui/main_menu.h"

#include <QActionGroup>

#include "ui/training_selection.h"

namespace zephron::ui {
namespace {

QAction* entry(QMenu* menu, const char* caption, const char* name, bool checkable = false) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    return a;
}

QMenu* submenu(QMenu* parent, const char* caption, const char* name) {
    QMenu* m = parent->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QMenu* topMenu(QMenuBar* bar, const char* caption, const char* name) {
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// A set of entries of which exactly one is checked.
template <std::size_t N>
void choiceGroup(QMenu* menu, std::array<QAction*, N>& out, std::initializer_list<const char*> captions,
                 const char* name, int first) {
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    int i = first;
    for (const char* caption : captions) {
        out[i] = entry(menu, caption, (std::string(name) + "_" + std::to_string(i)).c_str(), true);
        group->addAction(out[i]);
        ++i;
    }
}

}  // namespace

MainMenu BuildMainMenu(QMenuBar* bar) {
    MainMenu m;
    m.file = topMenu(bar, "ファイル", "mnuFile");
    m.fileSettings = entry(m.file, "ファイル設定 (F)", "mnuFileSettei");
    m.mergeRanking = entry(m.file, "ランキングファイルのマージ", "mnuMergeRanking");
    m.mergePennant = entry(m.file, "ペナントデータファイルのマージ", "mnuMergePennant");
    m.file->addSeparator();
    m.openReplay = entry(m.file, "リプレイファイルを開く (L)", "mnuReplay_Open");
    m.saveReplay = entry(m.file, "リプレイファイルに保存 (S)", "mnuReplay_Save");
    m.file->addSeparator();
    m.quit = entry(m.file, "終了", "mnuEnd");

    m.game = topMenu(bar, "ゲーム", "mnuGame");
    QMenu* individual = submenu(m.game, "個人戦モード", "mnuKojin");
    for (int level = 1; level <= 10; ++level) {
        const std::string caption =
            TrainingSelection::optionCaption(level) + " (" + std::to_string(level % 10) + ")";
        m.level[level] =
            entry(individual, caption.c_str(), ("mnuLevel_" + std::to_string(level)).c_str(), true);
    }
    m.oneReplayMenu = submenu(m.game, "１球リプレイ", "mnuOneReplay");
    m.oneReplay[0] = entry(m.oneReplayMenu, "ノーマル(F2)", "mnuOneReplay_0");
    m.oneReplay[1] = entry(m.oneReplayMenu, "スロー(F3)", "mnuOneReplay_1");
    m.oneReplay[2] = entry(m.oneReplayMenu, "超スロー(F4)", "mnuOneReplay_2");
    QMenu* pennant = submenu(m.game, "ペナントモード", "mnuPennant");
    m.pennantNew = entry(pennant, "最初から", "mnuPennant_New");
    m.pennantContinue = entry(pennant, "続きから (P)", "mnuPennant_Continue");
    m.game->addSeparator();
    m.taisen = entry(m.game, "対戦モード", "mnuTaisen");
    m.acceptMatches = entry(m.game, "対戦を受け付ける", "mnuTaisenAccept", true);
    m.game->addSeparator();
    m.training = entry(m.game, "特訓モード (T)", "mnuTokkun");
    m.game->addSeparator();
    m.originalPitcher = entry(m.game, "オリジナルピッチャーモード(O)", "mnuOrgPitch");
    m.pitcherList = entry(m.game, "オリジナルピッチャー一覧", "mnuOrgPitchList");

    m.view = topMenu(bar, "表示", "mnuView");
    m.haikyu = entry(m.view, "配球リスト (H)", "mnuHaikyu", true);
    m.komento = entry(m.view, "コメント (K)", "mnuKomento", true);
    m.memo = entry(m.view, "メモ(M)", "mnuMemo", true);
    m.view->addSeparator();
    m.ranking = entry(m.view, "ランキング表 (R)", "mnuRanking");
    m.allTimeRanking = entry(m.view, "歴代ランキング表 (E)", "mnuRankingAll");
    m.personalResults = entry(m.view, "個人成績(V)", "mnuResultShow");
    m.view->addSeparator();
    choiceGroup(submenu(m.view, "ボールサイズ", "mnuBall_Size"), m.ballSize,
                {"小", "中", "大", "特大", "超大"}, "mnuBall_Size", 1);
    choiceGroup(submenu(m.view, "ボールの色", "mnuBall_Color"), m.ballColour, {"白", "黒", "緑"},
                "mnuBall_Color", 1);
    choiceGroup(submenu(m.view, "背景の色", "mnuBack_Color"), m.background, {"水色", "黒", "白"},
                "mnuBack_Color", 1);
    m.view->addSeparator();
    choiceGroup(submenu(m.view, "表示倍率", "mnuZoom"), m.zoom,
                {"100%", "125%", "150%", "200%", "250%", "300%"}, "mnuZoom", 0);

    choiceGroup(topMenu(bar, "サウンド", "mnuSound"), m.sound, {"ON", "OFF"}, "mnuSnd", 0);

    QMenu* settings = topMenu(bar, "設定", "mnuSettei");
    m.playerEntry = entry(settings, "プレイヤー登録", "mnuPlayerEntry");
    m.playerSelect = entry(settings, "プレイヤー選択", "mnuPlayerSelect");
    m.restartSettings = entry(settings, "リスタート設定", "mnuRestart");
    settings->addSeparator();
    m.resultRec = entry(settings, "個人成績を記録する", "mnuResultRec", true);
    m.panic = entry(settings, "パニックモードを使用する", "mnuPanic", true);

    m.tools = topMenu(bar, "ツール", "mnuTool");
    m.pitcherEditor = entry(m.tools, "ピッチャーエディター", "mnuEditor");

    m.help = topMenu(bar, "ヘルプ", "mnuHelp");
    m.helpContents = entry(m.help, "目次", "mnuHelpContents");
    m.userId = entry(m.help, "ユーザーID登録", "mnuUserID");
    m.help->addSeparator();
    m.homePage = entry(m.help, "作者ﾎｰﾑﾍﾟｰｼﾞへ", "mnuHomePage");
    m.version = entry(m.help, "ﾊﾞｰｼﾞｮﾝ情報", "mnuVersion");

    m.popup = new QMenu(QString::fromUtf8("ポップアップ１"), bar);
    m.popup->setObjectName("mnuPop1");
    m.popupQuit = entry(m.popup, "ゲームの終了", "mnuPop1_End");
    return m;
}

}  // namespace zephron::ui
