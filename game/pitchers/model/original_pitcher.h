// The current original pitcher for the whole run: the engine's pitch source in original
// pitcher mode, and the author stamp of finished games.
#pragma once

#include <optional>
#include <string>

#include "core/game_engine.h"
#include "core/game_plugins.h"
#include "core/ports.h"
#include "core/settings_store.h"
#include "pitchers/model/pitcher_record.h"

namespace zephron::pitchers {

class OriginalPitcher final : public core::PitchSource {
  public:
    // Only a pitcher whose tables can be played gives tables to draw from.
    std::optional<core::PitcherPercentages> pitcherTables() override;
    std::optional<core::Bytes> currentPitcherRecord() override;
    // Record 2 of an opened replay becomes the current pitcher.
    void pitcherRecordLoaded(const core::Bytes& record) override;

    void setCurrent(const PitcherRecord& record) { current_ = record; }
    const std::optional<PitcherRecord>& current() const { return current_; }

  private:
    std::optional<PitcherRecord> current_;
};

// The stamp of a finished game: UserStamp(current user ID, score, date).
class AuthorStamps final : public core::StampSource {
  public:
    explicit AuthorStamps(const core::Settings& settings) : settings_(settings) {}
    double userStamp(int score, std::int32_t date) override;

  private:
    const core::Settings& settings_;
};

// Makes `pitcher` current and starts original pitcher mode against it.
void PlayPitcher(core::GameEngine& engine, OriginalPitcher& holder, const PitcherRecord& pitcher);

// オリジナルピッチャーモード with a chosen file: false after a message when the file cannot be
// played (short, oversized, percentages outside 0-100 or tables not adding up to 100).
bool PlayPitcherFile(core::GameEngine& engine, OriginalPitcher& holder, core::Prompter& prompter,
                     const std::string& path);

}  // namespace zephron::pitchers
