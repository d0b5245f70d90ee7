/*
 * Performs the reads and writes on a pennant file: creating it, setting its header slot, writing
 * roster and match slots, recording one played game, and copying the file to a backup. Most edits
 * go through change, which takes the file lock, rereads and checks the whole file, lets a lambda
 * edit the in-memory image or refuse, and only then writes the whole image atomically. A refusal
 * or read error therefore leaves the file as it was. StartMatch chains a change with
 * LoadPennantHeader so the caller's state follows what was just written.
 */
#include "pennant/model/pennant_store.h"

#include <algorithm>

#include "core/file_lock.h"
#include "pennant/model/pennant_rules.h"

namespace zephron::pennant {

namespace {

constexpr char kErrorTitle[] = "ペナントデータファイルエラー";

// Every error carries the same title; its text puts the path on the first line and the reason on
// the second.
Outcome failed(const std::string& path, const std::string& why) {
    return Outcome{PennantFileError{kErrorTitle, path + "\n" + why}};
}

// A false return from writeFileAtomically becomes an error whose message says the old file is
// kept.
Outcome written(const std::string& path, const core::Bytes& bytes) {
    if (!core::writeFileAtomically(path, bytes))
        return failed(path, "ペナントデータファイルに書き込めません（元のファイルはそのままです）");
    return Outcome{};
}

// Builds a roster entry (matchNumber 0) from scratch: only code, handicap, redraws and the title
// points carried from the previous entry are set, the rest keep PennantEntry's defaults, and the
// ints are narrowed to int16.
PennantEntry rosterEntry(const Participant& participant, const PennantEntry& previous, int redraws) {
    PennantEntry e;
    e.matchNumber = 0;
    e.playerCode = static_cast<std::int16_t>(participant.code);
    e.handicap = static_cast<std::int16_t>(participant.handicap);
    e.titlePoints = previous.titlePoints;
    e.redrawsOrChance = static_cast<std::int16_t>(redraws);
    return e;
}

}  // namespace

template <typename Change>
Outcome PennantStore::change(Change&& edit) {
    // The lock is held from before the read until after the write, so read, edit and write all
    // happen under one lock; an edit that returns an error causes nothing to be written.
    const core::DataFileLock lock(path_);
    if (!lock.locked())
        return failed(path_, "ペナントデータファイルが他のプログラムに使われています");
    PennantLoad load = ReadPennantFile(path_);
    if (load.error)
        return Outcome{load.error};
    LoadedPennant& pennant = *load.pennant;
    if (auto refused = edit(pennant))
        return Outcome{refused};
    return written(path_, pennant.image.bytes());
}

Outcome PennantStore::SavePennantHeader(const PennantHeader& header) {
    // A missing file has nothing to read, so a fresh image gets only the header and is written
    // under the lock.
    if (!core::fileExists(path_)) {
        const core::DataFileLock lock(path_);
        if (!lock.locked())
            return failed(path_, "ペナントデータファイルが他のプログラムに使われています");
        PennantImage image;
        image.setHeader(header);
        return written(path_, image.bytes());
    }
    return change([&](LoadedPennant& p) -> std::optional<PennantFileError> {
        p.image.setHeader(header);
        return std::nullopt;
    });
}

Outcome PennantStore::LoadPennantHeader(PennantState& state) {
    // Reads without the lock; only a lotteryDisplay repair goes through change.
    PennantLoad load = ReadPennantFile(path_);
    if (load.error)
        return Outcome{load.error};
    PennantHeader header = load.pennant->state.header;
    // Example: any byte other than '0' or '1' becomes '1' both in the local copy passed to
    // DeriveState and in the file; if that write fails, state is left unchanged.
    if (header.lotteryDisplay != '0' && header.lotteryDisplay != '1') {
        header.lotteryDisplay = '1';
        if (Outcome out = change([&](LoadedPennant& p) -> std::optional<PennantFileError> {
                // The repair is applied to the header of the locked reread, not to the earlier
                // copy, so any change made since the first read is kept.
                PennantHeader fixed = p.state.header;
                fixed.lotteryDisplay = '1';
                p.image.setHeader(fixed);
                return std::nullopt;
            });
            !out)
            return out;
    }
    state = DeriveState(header);
    return Outcome{};
}

Outcome PennantStore::InitRoster(const std::vector<Participant>& participants,
                                 std::optional<int> redrawChange) {
    return change([&](LoadedPennant& p) -> std::optional<PennantFileError> {
        // The roster must have exactly as many entries as the file's participant count; adding or
        // removing participants is refused.
        if (static_cast<int>(participants.size()) != p.state.participants)
            return PennantFileError{kErrorTitle, path_ + "\n参加人数がファイルと合いません"};
        for (std::size_t i = 0; i < participants.size(); ++i) {
            const int slot = RosterSlot(static_cast<int>(i));
            const PennantEntry previous = p.image.entry(slot);
            // Example: with redrawChange -2 and 1 stored redraw, max(0, 1 - 2) gives 0; with no
            // change, every entry is reset to the header's redrawCount.
            int redraws = p.state.header.redrawCount;
            if (redrawChange)
                redraws = std::max(0, previous.redrawsOrChance + *redrawChange);
            p.image.setEntry(slot, rosterEntry(participants[i], previous, redraws));
        }
        return std::nullopt;
    });
}

Outcome PennantStore::WriteMatch(int match, const std::vector<PennantEntry>& matchEntries) {
    return change([&](LoadedPennant& p) -> std::optional<PennantFileError> {
        const int count = p.state.participants;
        // Only already-started matches (1..matchesStarted) can be rewritten, and the vector must
        // hold exactly one entry per participant.
        if (match < 1 || match > p.state.header.matchesStarted ||
            static_cast<int>(matchEntries.size()) != count)
            return PennantFileError{
                kErrorTitle, path_ + "\n第" + std::to_string(match) + "試合はこのファイルにありません"};
        for (int i = 0; i < count; ++i)
            p.image.setEntry(MatchSlot(match, count, i), matchEntries[static_cast<std::size_t>(i)]);
        return std::nullopt;
    });
}

Outcome PennantStore::RecordResult(int match, const PlayedGame& game, std::vector<PennantEntry>& matchEntries,
                                   int battingPosition) {
    PennantEntry stored;
    // The filled entry is captured inside the edit and copied into matchEntries only after the
    // write succeeded, so the caller's copy never runs ahead of the file.
    Outcome out = change([&](LoadedPennant& p) -> std::optional<PennantFileError> {
        const int count = p.state.participants;
        if (match < 1 || match > p.state.header.matchesStarted)
            return PennantFileError{
                kErrorTitle, path_ + "\n第" + std::to_string(match) + "試合はこのファイルにありません"};
        bool found = false;
        // Only the first entry of the match with the game's player code is filled; the loop stops
        // once it is found.
        for (int i = 0; i < count && !found; ++i) {
            const int slot = MatchSlot(match, count, i);
            PennantEntry e = p.image.entry(slot);
            if (e.playerCode != game.playerCode)
                continue;
            const GameCounts counts = CountGame(game.ballPoints);
            // Rank and win points are reset to '0' and 0, CountGame turns the ten ball points into
            // hit counts, and the chance points go into the redrawsOrChance field of the match
            // entry.
            e.played = '*';
            e.date = game.date;
            e.level = CountChar(game.level);
            e.score = static_cast<std::int16_t>(game.score);
            e.rank = '0';
            e.winPoints = 0;
            e.homeRuns = CountChar(counts.homeRuns);
            e.strongHits = CountChar(counts.strongHits);
            e.hits = CountChar(counts.hits);
            e.weakHits = CountChar(counts.weakHits);
            e.misses = CountChar(counts.misses);
            e.redrawsOrChance = static_cast<std::int16_t>(counts.chancePoints);
            p.image.setEntry(slot, e);
            stored = e;
            found = true;
        }
        if (!found)
            return PennantFileError{kErrorTitle, path_ + "\n第" + std::to_string(match) +
                                                     "試合にこのプレーヤーの記録がありません"};
        // Every roster entry with this player code gets the new handicap, not just the first.
        for (int i = 0; i < count; ++i) {
            PennantEntry roster = p.image.entry(RosterSlot(i));
            if (roster.playerCode == game.playerCode) {
                roster.handicap = static_cast<std::int16_t>(game.handicap);
                p.image.setEntry(RosterSlot(i), roster);
            }
        }
        return std::nullopt;
    });
    // An out-of-range battingPosition, e.g. -1, skips the copy without failing the call.
    if (out && battingPosition >= 0 && battingPosition < static_cast<int>(matchEntries.size()))
        matchEntries[static_cast<std::size_t>(battingPosition)] = stored;
    return out;
}

Outcome PennantStore::StoreTitlePoints(const std::vector<std::pair<int, int>>& pointsByCode) {
    return change([&](LoadedPennant& p) -> std::optional<PennantFileError> {
        // Roster entries whose code is not in pointsByCode keep their title points; if a code
        // appears twice, its last pair wins.
        for (int i = 0; i < p.state.participants; ++i) {
            PennantEntry roster = p.image.entry(RosterSlot(i));
            for (const auto& [code, points] : pointsByCode) {
                if (code == roster.playerCode)
                    roster.titlePoints = static_cast<std::int16_t>(points);
            }
            p.image.setEntry(RosterSlot(i), roster);
        }
        return std::nullopt;
    });
}

Outcome PennantStore::StoreRedraws(const std::vector<int>& redrawsByRosterPosition) {
    return change([&](LoadedPennant& p) -> std::optional<PennantFileError> {
        // Only the first min(participants, vector size) roster positions are set; e.g. 3 values
        // for 5 participants leave positions 3 and 4 as they were.
        const int count = std::min(p.state.participants, static_cast<int>(redrawsByRosterPosition.size()));
        for (int i = 0; i < count; ++i) {
            PennantEntry roster = p.image.entry(RosterSlot(i));
            roster.redrawsOrChance =
                static_cast<std::int16_t>(redrawsByRosterPosition[static_cast<std::size_t>(i)]);
            p.image.setEntry(RosterSlot(i), roster);
        }
        return std::nullopt;
    });
}

Outcome PennantStore::CreatePennant(const PennantHeader& header,
                                    const std::vector<Participant>& participants) {
    // Writes without the lock and without reading, so any file already at the path is replaced
    // outright; participantCount comes from the vector size, and each roster entry gets
    // redrawCount and the title points of a default PennantEntry.
    PennantImage image;
    PennantHeader fresh = header;
    fresh.matchesStarted = 0;
    fresh.participantCount = CountChar(static_cast<int>(participants.size()));
    image.setHeader(fresh);
    for (std::size_t i = 0; i < participants.size(); ++i)
        image.setEntry(RosterSlot(static_cast<int>(i)),
                       rosterEntry(participants[i], PennantEntry{}, fresh.redrawCount));
    return written(path_, image.bytes());
}

Outcome PennantStore::StartMatch(const std::vector<PennantEntry>& matchEntries,
                                 const std::vector<int>& redrawsByRosterPosition, PennantState& state) {
    Outcome out = change([&](LoadedPennant& p) -> std::optional<PennantFileError> {
        const int count = p.state.participants;
        PennantHeader header = p.state.header;
        // Checked before any change: the entries must match the participant count and a match must
        // remain, e.g. matchCount 10 with matchesStarted 10 is refused.
        if (count < 1 || static_cast<int>(matchEntries.size()) != count)
            return PennantFileError{kErrorTitle, path_ + "\n参加人数がファイルと合いません"};
        if (header.matchesStarted >= header.matchCount)
            return PennantFileError{kErrorTitle, path_ + "\n全日程の試合が既に始まっています"};
        // The header is advanced first so MatchSlot below is given the new match's number.
        header.matchesStarted = static_cast<std::int16_t>(header.matchesStarted + 1);
        p.image.setHeader(header);
        for (int i = 0; i < count; ++i)
            p.image.setEntry(MatchSlot(header.matchesStarted, count, i),
                             matchEntries[static_cast<std::size_t>(i)]);
        // Positions beyond the vector's size keep their stored redraws.
        for (int i = 0; i < count && i < static_cast<int>(redrawsByRosterPosition.size()); ++i) {
            PennantEntry roster = p.image.entry(RosterSlot(i));
            roster.redrawsOrChance =
                static_cast<std::int16_t>(redrawsByRosterPosition[static_cast<std::size_t>(i)]);
            p.image.setEntry(RosterSlot(i), roster);
        }
        return std::nullopt;
    });
    if (!out)
        return out;
    // The state is reread from the file just written; a failed reread is returned even though the
    // match was already stored.
    return LoadPennantHeader(state);
}

Outcome PennantStore::ReadMatch(int match, std::vector<PennantEntry>& matchEntries) {
    // Reads without the lock; on a range error matchEntries is left as it was, otherwise it is
    // cleared and refilled in batting order.
    PennantLoad load = ReadPennantFile(path_);
    if (load.error)
        return Outcome{load.error};
    const int count = load.pennant->state.participants;
    if (match < 1 || match > load.pennant->state.header.matchesStarted)
        return failed(path_, "第" + std::to_string(match) + "試合はこのファイルにありません");
    matchEntries.clear();
    for (int i = 0; i < count; ++i)
        matchEntries.push_back(load.pennant->image.entry(MatchSlot(match, count, i)));
    return Outcome{};
}

std::string BackupPathFor(const std::string& pennantPath) {
    // The last four characters are dropped whatever they are: "A.SAV" becomes "A.bak", and a path
    // shorter than four characters is wholly replaced by ".bak".
    const std::size_t keep = pennantPath.size() >= 4 ? pennantPath.size() - 4 : 0;
    return pennantPath.substr(0, keep) + ".bak";
}

Outcome BackupPennantFile(const std::string& pennantPath) {
    // The bytes are copied unchecked, and the backup is written atomically over any earlier one.
    core::Bytes bytes;
    if (!core::readFile(pennantPath, bytes))
        return failed(pennantPath, "ペナントデータファイルを読み込めません");
    const std::string backup = BackupPathFor(pennantPath);
    if (!core::writeFileAtomically(backup, bytes))
        return failed(backup, "バックアップファイルに書き込めません");
    return Outcome{};
}

}  // namespace zephron::pennant
