// frmRankin "ランクイン！": the ranks the game reached and the name to store with it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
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

    // A swing key pressed late, as the last ball ends, reaches the name box when the dialog has
    // just opened: for this long after showing, and for a key held down since before, key
    // presses do not edit the name.
    static constexpr int kLateKeyGuardMs = 500;

  public slots:
    // No close box and no Esc: only ＯＫ or Enter close it.
    void reject() override {}

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QElapsedTimer shown_;
    QSet<int> pressedHere_;  // keys first pressed while the dialog was open
    QLineEdit* txtName_ = nullptr;
    QLabel* allTime_ = nullptr;
    QLabel* ranking_ = nullptr;
};

}  // namespace zephron::players
