// frmData "配球リスト": the balls of the game being played or of an opened replay file, with the
// buttons that throw a recorded ball again. It renders the engine's view state.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>

#include "core/game_engine.h"

namespace zephron::players {

class DataWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit DataWindow(core::GameEngine& engine, QWidget* parent = nullptr);

    // Shows, hides and fills the window as the view state says; the program calls it whenever
    // the main window has brought itself up to date.
    void sync();

    QLabel* pointsLabel(int ball) const { return points_[ball - 1]; }
    QLabel* pitchLabel(int ball) const { return pitches_[ball - 1]; }
    QPushButton* playButton(int ball) const { return play_[ball - 1]; }
    QPushButton* playAllButton() const { return playAll_; }
    QPushButton* backButton() const { return back_; }
    bool replayColumnShown() const { return replayColumn_->isVisibleTo(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    core::GameEngine& engine_;
    std::array<QLabel*, 10> points_{};
    std::array<QLabel*, 10> pitches_{};
    std::array<QPushButton*, 10> play_{};
    QPushButton* playAll_ = nullptr;
    QPushButton* back_ = nullptr;
    QWidget* replayColumn_ = nullptr;
    std::uint64_t shown_ = ~std::uint64_t{0};
};

}  // namespace zephron::players
