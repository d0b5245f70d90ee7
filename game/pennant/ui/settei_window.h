// frmP_Settei "打順・レベルの設定": the lottery of the next match shown row by row as timed steps
// (the level boxes spin through their entries, the correction moves one entry a second, the
// redraw question per row). The rules are LevelLottery's; this window animates its results.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "pennant/model/lottery.h"
#include "pennant/ui/reel_window.h"

namespace zephron::core {
class Settings;
}

namespace zephron::pennant {

class SetteiWindow final : public QDialog {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<void()> toggleMemo;                   // "メモ"
        std::function<void(const std::string&)> memoReady;  // the memo text once the draw is done
        // The graphical display's reel: where its pictures are and where it keeps its place.
        QString pictureFolder;
        core::Settings* settings = nullptr;
    };

    SetteiWindow(LevelLottery& lottery, const PennantState& state, std::vector<std::string> comments,
                 core::Scheduler& scheduler, core::Prompter& prompter, Hooks hooks,
                 QWidget* parent = nullptr);
    ~SetteiWindow() override;

    // Starts the set-up sequence (on the one-shot timer).
    void start();
    bool finished() const { return finished_; }

    QPushButton* playBallButton() const { return playBall_; }
    QPushButton* memoButton() const { return memo_; }
    QPushButton* backButton() const { return back_; }
    QComboBox* nameBox(int row) const { return cboName_[static_cast<std::size_t>(row)]; }
    QComboBox* levelBox(int row) const { return cboLevel_[static_cast<std::size_t>(row)]; }
    QLabel* percentLabel(int row) const { return lblHoseiRitsu_[static_cast<std::size_t>(row)]; }
    QLabel* stepsLabel(int row) const { return lblHosei2_[static_cast<std::size_t>(row)]; }
    QLabel* redrawsLabel(int row) const { return lblCyusen_[static_cast<std::size_t>(row)]; }
    QLineEdit* commentBox(int row) const { return txtKomento_[static_cast<std::size_t>(row)]; }
    QLabel* correctionsLabel() const { return lblHosei_; }
    // The reel of the graphical display while it is open.
    ReelWindow* reelWindow() const { return reel_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void after(int ms, std::function<void()> step);
    void stop();
    void setUp();
    void showRow(int row);
    void spinLevel(int row, int shown, std::function<void()> then);
    void spinComment(int row, int shown, std::function<void()> then);
    void settle(int row);
    void showCorrection(int row, int from, std::function<void()> then);
    void askRedraw(int row);
    bool redrawConfirmed(int row);
    void finishRow(int row);
    void finish();
    void nameChosen(int row, int index);
    void drawOnReel(int row, std::function<void()> then);
    void askGraphicalRedraw(int row);

    LevelLottery& lottery_;
    PennantState state_;
    std::vector<std::string> comments_;
    core::Scheduler& scheduler_;
    core::Prompter& prompter_;
    Hooks hooks_;
    int participants_ = 0;
    bool finished_ = false;
    bool stopped_ = false;
    bool rendering_ = false;
    std::vector<core::Scheduler::Id> pending_;
    std::array<QComboBox*, 10> cboName_{};
    std::array<QComboBox*, 10> cboLevel_{};
    std::array<QLabel*, 10> lblHoseiRitsu_{};
    std::array<QLabel*, 10> lblHosei2_{};
    std::array<QLabel*, 10> lblCyusen_{};
    std::array<QLineEdit*, 10> txtKomento_{};
    QLabel* lblHosei_ = nullptr;
    QPushButton* playBall_ = nullptr;
    QPushButton* memo_ = nullptr;
    QPushButton* back_ = nullptr;
    QPointer<ReelWindow> reel_;
};

}  // namespace zephron::pennant
