// frmRankin "ランクイン！": the ranks the game reached and the name to store with it.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>

#include "players/model/ranking_book.h"

namespace zephron::players {

class RankInWindow final : public QDialog {
    Q_OBJECT
  public:
    // `netRanking` opens the internet ranking for the game (unset: its button is disabled).
    explicit RankInWindow(const RankInNotice& notice, std::function<void()> netRanking = {},
                          QWidget* parent = nullptr);

    // The name typed, trimmed (possibly empty).
    std::string name() const;
    QLineEdit* nameBox() const { return txtName_; }
    QLabel* allTimeLine() const { return allTime_; }
    QLabel* rankingLine() const { return ranking_; }

  public slots:
    // No close box and no Esc: only ＯＫ or Enter close it.
    void reject() override {}

  private:
    QLineEdit* txtName_ = nullptr;
    QLabel* allTime_ = nullptr;
    QLabel* ranking_ = nullptr;
};

}  // namespace zephron::players
