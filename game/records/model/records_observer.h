// The personal records as an observer of the game: the batter's record file counts a game when
// its first ball is thrown and takes its result when it ends, in individual and pennant games
// while recording is on.
#pragma once

#include "core/game_engine.h"
#include "records/model/personal_record.h"

namespace zephron::records {

class RecordsObserver final : public core::GameObserver {
  public:
    explicit RecordsObserver(PersonalRecordKeeper& keeper) : keeper_(keeper) {}

    void gameStarted(const core::GameEngine& engine) override;
    void gameFinished(const core::GameEngine& engine) override;

  private:
    PersonalRecordKeeper& keeper_;
};

}  // namespace zephron::records
