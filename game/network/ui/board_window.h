// frmTaisen "対戦結果": the match board. Row 1 (blue) bats first, row 2 (red) second; columns
// name, remaining points, ten balls, handicap and total.
#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <array>

#include "network/model/match_rules.h"

namespace zephron::network {

class BoardWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit BoardWindow(QWidget* parent = nullptr);

    void fill(const MatchBoard& board);
    // The line under the board: what is happening, and at the end the winner.
    void setStatus(const QString& text, bool final = false);
    QLabel* status() const { return lblJokyo_; }
    // Row 1 or 2; ball cells 1-10 and the total at 11.
    QLabel* name(int row) const { return lblName_[row - 1]; }
    QLabel* points(int row) const { return lblPoint_[row - 1]; }
    QLabel* handy(int row) const { return lblHandy_[row - 1]; }
    QLabel* tensu(int row, int index) const { return lblTensu_[row - 1][index - 1]; }
    // A row of controls under the status line (the buttons of a match watched again).
    void addControls(QLayout* controls);

  signals:
    void closed();

  protected:
    void done(int result) override;

  private:
    QGridLayout* grid_ = nullptr;
    QLabel* lblJokyo_ = nullptr;
    std::array<QLabel*, 2> lblName_{};
    std::array<QLabel*, 2> lblPoint_{};
    std::array<QLabel*, 2> lblHandy_{};
    std::array<std::array<QLabel*, 11>, 2> lblTensu_{};
};

}  // namespace zephron::network
