// frmLSub "ペナントモードサブウィンドウ": the batting table of the match in play, the live rank
// panel "現在の順位" and the player who is up. It renders a PennantMatch; its Close box is
// disabled, the window is left through "ﾒｲﾝｳｨﾝﾄﾞｳへ".
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "pennant/model/match_flow.h"

namespace zephron::pennant {

class LSubWindow final : public QWidget {
    Q_OBJECT
  public:
    LSubWindow(std::function<void()> skip, std::function<void()> toMain, QWidget* parent = nullptr);

    void render(const PennantMatch& match, const PlayerDirectory& players);

    QLabel* battingCell(int row, int column) const;  // column 0 順番 … 7 空
    QLabel* rankName(int row) const { return names_[static_cast<std::size_t>(row)]; }
    QLabel* rankDifference(int row) const { return differences_[static_cast<std::size_t>(row)]; }
    QLabel* title() const { return title_; }
    QLabel* player() const { return player_; }
    QLabel* level() const { return level_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* mainButton() const { return toMain_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::array<std::array<QLabel*, 8>, 10> batting_{};
    std::array<QLabel*, 10> rankNumbers_{};
    std::array<QLabel*, 10> names_{};
    std::array<QLabel*, 10> before_{};
    std::array<QLabel*, 10> differences_{};
    std::array<QLabel*, 10> after_{};
    QLabel* title_ = nullptr;
    QLabel* player_ = nullptr;
    QLabel* level_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* toMain_ = nullptr;
};

}  // namespace zephron::pennant
