// frmLKojin "個人データの表示": one participant's figures per level, coloured against the others,
// with the titles held and a blinking triple crown. It renders KojinFor for the chosen player.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "pennant/model/kojin_table.h"

namespace zephron::pennant {

class LKojinWindow final : public QDialog {
    Q_OBJECT
  public:
    // `viewOf(code)` gives the view of a participant; `participants` in roster order.
    LKojinWindow(std::vector<std::pair<int, std::string>> participants,
                 std::function<KojinView(int code)> viewOf, QWidget* parent = nullptr);

    QComboBox* playerBox() const { return cboPlayer_; }
    QLabel* cell(int row, int column) const;  // row 0-9 levels, 10 "計"
    QLabel* titleLabel(int i) const { return titles_[static_cast<std::size_t>(i)]; }
    QLabel* crownLabel() const { return crown_; }
    QLabel* correctionLabel() const { return lblHosei_; }

  private:
    void showPlayer(int index);

    std::vector<std::pair<int, std::string>> participants_;
    std::function<KojinView(int)> viewOf_;
    QComboBox* cboPlayer_ = nullptr;
    std::array<std::array<QLabel*, kKojinColumns>, 11> cells_{};
    std::array<QLabel*, kTitleKinds> titles_{};
    QLabel* crown_ = nullptr;
    QLabel* lblHosei_ = nullptr;
    QTimer blink_;
};

}  // namespace zephron::pennant
