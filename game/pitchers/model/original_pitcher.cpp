/*
 * Holds the current original pitcher and serves it to the engine. It gives the pitcher's tables
 * only when the record is playable, encodes the record for saving, and decodes loaded bytes into
 * the current pitcher. It also computes a finished game's author stamp from the user ID, and
 * starts original pitcher mode from a record or a file.
 */
#include "pitchers/model/original_pitcher.h"

#include "core/user_stamp.h"

namespace zephron::pitchers {

std::optional<core::PitcherPercentages> OriginalPitcher::pitcherTables() {
    // No tables when no pitcher is set or when PlayabilityProblem reports a problem.
    if (!current_ || PlayabilityProblem(*current_))
        return std::nullopt;
    return current_->percentages();
}

std::optional<core::Bytes> OriginalPitcher::currentPitcherRecord() {
    // The record is encoded even when its tables cannot be played.
    if (!current_)
        return std::nullopt;
    return EncodePitcherRecord(*current_);
}

void OriginalPitcher::pitcherRecordLoaded(const core::Bytes& record) {
    current_ = DecodePitcherRecord(record);
}

double AuthorStamps::userStamp(int score, std::int32_t date) {
    return core::UserStamp(settings_.userId(), score, date);
}

void PlayPitcher(core::GameEngine& engine, OriginalPitcher& holder, const PitcherRecord& pitcher) {
    // The holder is set first, so the pitcher is current by the time the mode is entered.
    holder.setCurrent(pitcher);
    engine.EnterOriginalPitcherMode(pitcher.trimmedName());
}

bool PlayPitcherFile(core::GameEngine& engine, OriginalPitcher& holder, core::Prompter& prompter,
                     const std::string& path) {
    const PitcherFileRead read = ReadPlayablePitcherFile(path);
    // A failed read shows its problem text in an error message and leaves the current pitcher
    // unchanged.
    if (!read.record) {
        prompter.ask(
            {kPitcherFileErrorTitle, read.problem, core::MessageIcon::Error, core::MessageButtons::Ok});
        return false;
    }
    PlayPitcher(engine, holder, *read.record);
    return true;
}

}  // namespace zephron::pitchers
