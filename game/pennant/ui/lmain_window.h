// frmLMain "ペナントモード メインウィンドウ": the counters, the league table in standings order
// with its colours, and the buttons of the open pennant. It renders a PennantOverview; what a
// button does is the part's business.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

#include "pennant/model/pennant_file.h"
#include "pennant/model/standings.h"

namespace zephron::pennant {

class LMainWindow final : public QWidget {
    Q_OBJECT
  public:
    struct Actions {
        std::function<void()> nextMatch, skipped, results, personal, settings, handicap, leave;
    };

    explicit LMainWindow(Actions actions, QWidget* parent = nullptr);

    void render(const PennantOverview& overview, const PennantHeader& header);

    QLabel* cell(int row, int column) const;  // row 0-9, column 0 = 順位, 1 = name …
    QLabel* counter(int n) const { return counters_[static_cast<std::size_t>(n)]; }  // 0-3
    QPushButton* button(const char* objectName) const;

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    Actions actions_;
    std::array<std::array<QLabel*, 16>, 10> cells_{};
    std::array<QLabel*, 4> counters_{};
};

}  // namespace zephron::pennant
