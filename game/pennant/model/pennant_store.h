// The record-level operations on a pennant file. Each reads the whole file, checks it, changes
// its slots in memory and writes it through a temporary file renamed over the old one, so a
// crash or a full disk part-way leaves the previous file readable. A file that is damaged or cut
// short is reported and never written.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pennant/model/pennant_file.h"

namespace zephron::pennant {

// An operation's outcome: nothing, or the message that says why nothing was written.
struct Outcome {
    std::optional<PennantFileError> error;
    explicit operator bool() const { return !error.has_value(); }
};

// A participant as the roster takes it: the player code and the handicap from the player file.
struct Participant {
    int code = 0;
    int handicap = 0;
};

// The game a pennant turn produced, as RecordResult stores it.
struct PlayedGame {
    int playerCode = 0;
    int level = 1;
    int score = 0;  // as played, handicap included
    std::array<int, 10> ballPoints{};
    int handicap = 0;  // the player's handicap now (goes into the roster)
    std::string date;  // yyyymmdd
};

class PennantStore {
  public:
    explicit PennantStore(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // Slot 1 from the header; an existing file keeps its entries, a missing one is started.
    Outcome SavePennantHeader(const PennantHeader& header);
    // Slot 1 decoded with its derived values. A lotteryDisplay byte that is neither '0' nor '1'
    // (files older than the field) reads as '1' and is written back at once.
    Outcome LoadPennantHeader(PennantState& state);

    // InitMatch for match 0: the roster from the participants in roster order. Title points
    // stay as read. Redraws: `redrawChange` empty for a new pennant (each gets redrawCount),
    // else the stored value plus the change, never below 0 (a change that keeps or sets
    // levelSplit '0' passes 0: the redraws left stay as they were).
    Outcome InitRoster(const std::vector<Participant>& participants, std::optional<int> redrawChange);
    // InitMatch for match k ≥ 1 and WriteMatch: the entries to the match's slots.
    Outcome WriteMatch(int match, const std::vector<PennantEntry>& matchEntries);
    // RecordResult: fills the entry of the game's player in match `match`, copies it into
    // `matchEntries` at `battingPosition` and sets the player's roster handicap.
    Outcome RecordResult(int match, const PlayedGame& game, std::vector<PennantEntry>& matchEntries,
                         int battingPosition);
    // StoreTitlePoints: each roster entry's title points, found by player code.
    Outcome StoreTitlePoints(const std::vector<std::pair<int, int>>& pointsByCode);
    // StoreRedraws: the redraws left of each roster position.
    Outcome StoreRedraws(const std::vector<int>& redrawsByRosterPosition);

    // A new pennant in one write: the header (matchesStarted 0) and the roster.
    Outcome CreatePennant(const PennantHeader& header, const std::vector<Participant>& participants);
    // "プレイボール" in one write: matchesStarted + 1, the new match's entries and the roster's
    // redraws. `state` is the header as read afterwards.
    Outcome StartMatch(const std::vector<PennantEntry>& matchEntries,
                       const std::vector<int>& redrawsByRosterPosition, PennantState& state);

    // The match's P entries in batting order (a resumed match).
    Outcome ReadMatch(int match, std::vector<PennantEntry>& matchEntries);
    // The whole file, checked.
    PennantLoad Read() const { return ReadPennantFile(path_); }

  private:
    template <typename Change>
    Outcome change(Change&& edit);
    std::string path_;
};

// A.SAV → A.bak beside it (the last four characters of the path replaced), replacing an older
// backup.
std::string BackupPathFor(const std::string& pennantPath);
Outcome BackupPennantFile(const std::string& pennantPath);

}  // namespace zephron::pennant
