// The personal records in the game: the batter's record file counts a game when its first ball
// is counted (a listener) and takes its result when it ends (the step after the ranking), in
// individual and pennant games while recording is on.
#pragma once

#include "core/game_plugins.h"
#include "records/model/personal_record.h"

namespace zephron::records {

class RecordsObserver final : public core::GameListener, public core::EndOfGameStep {
  public:
    explicit RecordsObserver(PersonalRecordKeeper& keeper) : keeper_(keeper) {}

    void gameStarted(const core::GameStarted& game) override;
    core::StepDecision finished(const core::GameFinished& game) override;

  private:
    PersonalRecordKeeper& keeper_;
};

}  // namespace zephron::records
