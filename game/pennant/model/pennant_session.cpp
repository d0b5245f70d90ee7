/*
 * Holds one opened pennant file together with the player directory, the derived header state and
 * the main-window overview, and builds the skipped-games list from a loaded file. refresh rereads
 * the player file and the pennant, keeping the previous overview when reading fails. newLottery
 * builds a lottery from the current standings, then playBall or resume creates the single
 * PennantMatch the session owns. The file is backed up once, before the first match started in
 * this session writes to it, and closeMatch drops the match and refreshes so the main window shows
 * what was recorded.
 */
#include "pennant/model/pennant_session.h"

#include <cstdio>

#include "pennant/model/results_list.h"

namespace zephron::pennant {

// Walks every started match in slot order and lists each entry not yet played, so a match with
// several unplayed players appears once per player.
std::vector<SkippedGame> SkippedGames(const LoadedPennant& pennant, const PlayerDirectory& players) {
    std::vector<SkippedGame> games;
    const int p = pennant.state.participants;
    // With no participants there are no match slots, and the empty list is returned at once.
    if (p == 0)
        return games;
    for (int match = 1; match <= pennant.state.header.matchesStarted; ++match) {
        for (int i = 0; i < p; ++i) {
            const PennantEntry e = pennant.image.entry(MatchSlot(match, p, i));
            if (e.isPlayed())
                continue;
            char head[64];
            // %4d and %6d right-align the match and level in their columns, e.g. match 12 becomes
            // "  12".
            std::snprintf(head, sizeof head, "%4d|%s|%6d|", match, SlashedDate(e.date).c_str(),
                          e.levelValue());
            games.push_back(SkippedGame{match, head + players.nameOf(e.playerCode)});
        }
    }
    return games;
}

PennantSession::PennantSession(std::string pennantPath, std::string playerFilePath, core::Prompter& prompter,
                               core::RandomSource& random)
    : store_(std::move(pennantPath)),
      playerFilePath_(std::move(playerFilePath)),
      prompter_(prompter),
      random_(random) {}

void PennantSession::showError(const PennantFileError& error) {
    prompter_.ask(
        core::Message{error.title, error.text, core::MessageIcon::Error, core::MessageButtons::Ok, false});
}

bool PennantSession::refresh() {
    // The player file is reread before the pennant so the standings use current names; on failure
    // the error is shown and overview_ and state_ keep their previous values.
    players_ = ReadPlayerDirectory(playerFilePath_);
    RefreshResult result = RefreshPennantMain(store_, players_);
    if (!result.outcome) {
        showError(*result.outcome.error);
        return false;
    }
    overview_ = std::move(result.overview);
    // The header is read after the overview so state_ also reflects a lotteryDisplay repair that
    // LoadPennantHeader writes back.
    store_.LoadPennantHeader(state_);
    return true;
}

void PennantSession::backupOnce() {
    if (backedUp_)
        return;
    // The flag is set before the copy, so a failed backup is reported once and not retried during
    // this session.
    backedUp_ = true;
    if (Outcome out = BackupPennantFile(store_.path()); !out)
        showError(*out.error);
}

std::unique_ptr<LevelLottery> PennantSession::newLottery(const std::string& commentsPath) {
    std::vector<LotteryParticipant> people;
    for (const StandingRow& row : overview_.standings.rows)
        people.push_back({row.playerCode, row.name, row.winPoints, row.redrawsLeft, row.rosterPosition});
    std::vector<std::string> comments;
    // Comments are read only when the header's freeHandicapOn byte is '1' and a path was given;
    // otherwise the lottery gets an empty list.
    if (state_.header.freeHandicapOn == '1' && !commentsPath.empty())
        comments = LoadComments(commentsPath);
    return std::make_unique<LevelLottery>(state_, std::move(people), overview_.completeMatches, random_,
                                          std::move(comments));
}

PennantMatch* PennantSession::playBall(const LevelLottery& lottery, const std::string& today) {
    // The backup comes before StartMatch writes, so the copy holds the file as it was before this
    // match.
    backupOnce();
    const std::vector<PennantEntry> entries = lottery.matchEntries(today);
    // StartMatch also rereads the header into state_, so matchesStarted already counts the new
    // match when it is passed to PennantMatch below.
    if (Outcome out = store_.StartMatch(entries, lottery.redrawsByRosterPosition(), state_); !out) {
        showError(*out.error);
        return nullptr;
    }
    // Replacing match_ destroys any previous match object; the returned pointer stays valid until
    // the next playBall, resume or closeMatch.
    match_ = std::make_unique<PennantMatch>(store_, state_, state_.header.matchesStarted, entries, players_,
                                            prompter_);
    match_->open();
    return match_.get();
}

PennantMatch* PennantSession::resume(int matchNumber) {
    std::vector<PennantEntry> entries;
    // ReadMatch rejects numbers outside 1..matchesStarted; then null is returned and any current
    // match is left in place.
    if (Outcome out = store_.ReadMatch(matchNumber, entries); !out) {
        showError(*out.error);
        return nullptr;
    }
    match_ = std::make_unique<PennantMatch>(store_, state_, matchNumber, entries, players_, prompter_);
    match_->open();
    return match_.get();
}

void PennantSession::closeMatch() {
    match_.reset();
    refresh();
}

}  // namespace zephron::pennant
