// frmRank: one of the two ranking lists, a tab per level, the ten balls of a chosen entry and,
// when its replay plays, the buttons that throw its balls again. It also holds the Qt side of
// the ranking step (the name entry and this window, both modal).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "core/game_engine.h"
#include "players/model/ranking_book.h"

namespace zephron::players {

// What the window asks of the program around it.
struct RankingWindowHost {
    // Opening: the current player is kept (outside pennant mode) and the main menus held.
    std::function<void()> opened;
    // Closing: the kept player comes back (false when its face picture cannot be loaded) and
    // the main menus are released.
    std::function<bool()> restorePlayer;
    std::function<void()> releaseMenus;
    // "ﾌｧｲﾙに保存": the save dialog and the engine's save of the current replay record.
    std::function<void()> saveReplay;
    // "ｲﾝﾀｰﾈｯﾄﾗﾝｷﾝｸﾞに応募": the internet ranking for the current replay; unset when this build
    // has none (the buttons are then disabled).
    std::function<void()> netRanking;
};

enum class RankLayout { Narrow, Middle, Full };

class RankingWindow final : public QDialog {
    Q_OBJECT
  public:
    RankingWindow(core::GameEngine& engine, RankingBook& book, RankingList list, bool fromStep,
                  RankingWindowHost host, QWidget* parent = nullptr);

    RankingList list() const { return list_; }
    int level() const { return tabs_->currentIndex() + 1; }
    void selectLevel(int level);
    // The rank whose balls are shown, if any, and which of the three widths is in use.
    std::optional<int> detailRank() const { return detailRank_; }
    RankLayout layoutMode() const { return layout_; }

    QPushButton* rankButton(int rank) const { return rankButtons_[rank - 1]; }
    QPushButton* playButton(int ball) const { return playButtons_[ball - 1]; }
    QPushButton* playAllButton() const { return playAll_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* okButton() const { return ok_; }
    QTabBar* tabs() const { return tabs_; }
    // Row cells: "score", "name", "ho", "kyo", "hit", "hebo", "kara", "date"; ball cells "ten", "kyushu".
    QLabel* cell(const char* column, int row) const;
    QLabel* hint() const { return hint_; }

    // Brings the play buttons up to date with the engine (a replayed ball ended).
    void refreshControls();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void build();
    void fillTable();
    void rankClicked(int rank);
    void setLayoutMode(RankLayout mode);
    // The window as large as its content where the screen's available area holds it; else as
    // large as the area allows, the content scrolling inside.
    void fitToScreen();
    void fillBalls(const core::RankingEntry& entry);
    bool digitKey(int key);

    core::GameEngine& engine_;
    RankingBook& book_;
    RankingList list_;
    bool fromStep_;
    RankingWindowHost host_;
    QTabBar* tabs_ = nullptr;
    QLabel* hint_ = nullptr;
    std::array<QPushButton*, 10> rankButtons_{};
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* detail_ = nullptr;
    QWidget* replayColumn_ = nullptr;
    QLabel* lblJuni_ = nullptr;
    std::array<QPushButton*, 10> playButtons_{};
    QPushButton* playAll_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* netRanking_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer refresh_;
    std::optional<int> detailRank_;
    RankLayout layout_ = RankLayout::Narrow;
    bool closing_ = false;
};

// The Qt side of the ranking step: "ランクイン！" and this window, both modal.
class QtRankingStepUi final : public RankingStepUi {
  public:
    QtRankingStepUi(core::GameEngine& engine, RankingBook& book, std::function<RankingWindowHost()> host,
                    QWidget* parent)
        : engine_(engine), book_(book), host_(std::move(host)), parent_(parent) {}
    std::string askRankInName(const RankInNotice& notice) override;
    void showRankingWindow(RankingList list, int level) override;

  private:
    core::GameEngine& engine_;
    RankingBook& book_;
    std::function<RankingWindowHost()> host_;
    QWidget* parent_;
};

}  // namespace zephron::players
