// The windows of a match being played: the board fills live, the pitch choice window opens when
// this side pitches, the batter's ball goes to the game window, and the end is shown on the
// board and in a box.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "core/ports.h"
#include "network/model/match_play.h"
#include "network/ui/board_window.h"
#include "network/ui/pitch_choice_window.h"

namespace zephron::network {

// Plays the batter's ball `ball` (1-10) in the game window and calls `swung` with the swing index
// when it is over.
using BallPlayer =
    std::function<void(int ball, const PitchChoice& choice, bool chanceBall, std::function<void(int)> swung)>;

class PlayScreens final : public QObject, public PlayView {
    Q_OBJECT
  public:
    PlayScreens(QWidget* owner, core::Prompter& prompter, BallPlayer ballPlayer);
    ~PlayScreens() override;

    void attach(MatchPlay& play, BoardWindow* board);
    // Called once the play has ended (after the end was shown).
    void onEnded(std::function<void(PlayEnd)> handler) { endedHandler_ = std::move(handler); }

    PitchChoiceWindow* choiceWindow() const { return choice_; }

    void boardChanged(const MatchBoard& board) override;
    void choosePitch(int ball, int remainingPoints, bool chanceBall) override;
    void pitchChosen() override;
    void status(const std::string& text) override;
    void playBall(int ball, const PitchChoice& choice, bool chanceBall) override;
    void ended(PlayEnd end, const std::string& message) override;

  private:
    QWidget* owner_;
    core::Prompter& prompter_;
    BallPlayer ballPlayer_;
    MatchPlay* play_ = nullptr;
    QPointer<BoardWindow> board_;
    QPointer<PitchChoiceWindow> choice_;
    std::function<void(PlayEnd)> endedHandler_;
};

}  // namespace zephron::network
