/*
 * Answers the pennant windows' questions from the session, its store, the player file and the
 * overview, without showing any dialog itself. ActivePlayers and FacePictureOf read the player
 * file again on every call. Handicaps come from the PlayerDirectory's handicap map. A settings
 * change takes two calls: PrepareSettingsChange reads the stored pennant to fill the window, then
 * ApplySettingsChange writes what the window returned.
 */
#include "pennant/model/pennant_controller.h"

#include <algorithm>

#include "core/binary_io.h"
#include "pennant/model/pennant_file.h"
#include "players/model/player_file.h"

namespace zephron::pennant {

// An unreadable player file gives an empty list rather than an error; otherwise the list holds
// each used slot in slot order, with its name's spaces trimmed.
std::vector<SetupPlayer> ActivePlayers(const std::string& playerFilePath) {
    std::vector<SetupPlayer> list;
    core::Bytes bytes;
    if (!core::readFile(playerFilePath, bytes))
        return list;
    for (const players::StoredPlayer& p : players::UsedPlayerSlots(bytes))
        list.push_back({p.record.playerCode, players::TrimSpaces(p.record.playerName)});
    return list;
}

// Keeps the order and any duplicates of codes; a code missing from the map gets 0, so codes {3, 7}
// with only 3 mapped to 5 give {(3,5), (7,0)}.
std::vector<Participant> ParticipantsOf(const std::vector<int>& codes, const PlayerDirectory& players) {
    std::vector<Participant> participants;
    for (int code : codes) {
        const auto h = players.handicaps.find(code);
        participants.push_back({code, h == players.handicaps.end() ? 0 : h->second});
    }
    return participants;
}

MemoTarget MemoPasteTarget(const PennantHeader& header) {
    // Both flags must be the byte '1'; any other byte, including the ' ' a merged header may hold,
    // sends the memo to the clipboard.
    return header.memoPaste == '1' && header.freeHandicapOn == '1' ? MemoTarget::MemoFile
                                                                   : MemoTarget::Clipboard;
}

bool CanSkip(const PennantMatch* match, bool ballInPlay) {
    return match != nullptr && match->currentBatter().has_value() && !ballInPlay;
}

LeaveStep LeavingTheMatch(const PennantMatch* match, bool ballInPlay) {
    if (match == nullptr || ballInPlay)
        return LeaveStep::NotNow;
    // AskFirst when leaving would skip the players still to bat, so the window asks before it
    // leaves.
    return match->leavingSkipsPlayers() ? LeaveStep::AskFirst : LeaveStep::Leave;
}

std::vector<std::pair<int, std::string>> PersonalList(const PennantOverview& overview) {
    // The standings are copied, so the overview keeps its own order; stable_sort keeps rows with
    // equal roster positions in standing order.
    std::vector<StandingRow> byRoster = overview.standings.rows;
    std::stable_sort(byRoster.begin(), byRoster.end(), [](const StandingRow& a, const StandingRow& b) {
        return a.rosterPosition < b.rosterPosition;
    });
    std::vector<std::pair<int, std::string>> people;
    for (const StandingRow& row : byRoster)
        people.emplace_back(row.playerCode, row.name);
    return people;
}

KojinView PersonalFigures(const PennantOverview& overview, const PennantState& state, int code) {
    const std::vector<StandingRow>& rows = overview.standings.rows;
    // The percents line up with the standings rows by index, so the code is matched through
    // rows[i]; with no list, or a code not among the first rows, percent stays empty.
    const std::optional<std::vector<int>> percents = NextMatchCorrections(overview, state);
    std::optional<int> percent;
    for (std::size_t i = 0; percents && i < rows.size() && i < percents->size(); ++i) {
        if (rows[i].playerCode == code)
            percent = (*percents)[i];
    }
    return KojinFor(overview.standings, state.header, code, percent);
}

std::optional<SettingsChange> PrepareSettingsChange(PennantSession& session, Outcome& error) {
    PennantLoad load = session.store().Read();
    if (!load.pennant) {
        error.error = load.error;
        return std::nullopt;
    }
    SettingsChange change;
    const PlayerDirectory& players = session.players();
    std::vector<int> codes;
    // Reads roster slots 2 to participants+1; a slot past the file's end gives a default entry
    // with player code 0.
    for (int i = 0; i < session.state().participants; ++i) {
        const PennantEntry e = load.pennant->image.entry(RosterSlot(i));
        change.roster.push_back({e.playerCode, players.nameOf(e.playerCode)});
        codes.push_back(e.playerCode);
    }
    change.participants = ParticipantsOf(codes, players);
    return change;
}

Outcome ApplySettingsChange(PennantSession& session, SetupMode mode, const SettingsChange& change,
                            const SetupResult& result) {
    // Only Change mode takes the backup, before anything is written; any other mode writes the
    // header alone.
    if (mode == SetupMode::Change)
        session.backupOnce();
    Outcome out = session.store().SavePennantHeader(result.header);
    // The roster is rewritten only after the header write succeeded.
    if (out && mode == SetupMode::Change)
        out = session.store().InitRoster(change.participants, result.redrawChange);
    return out;
}

std::string FacePictureOf(const std::string& playerFilePath, int code) {
    if (code == 0)
        return {};
    core::Bytes bytes;
    if (!core::readFile(playerFilePath, bytes))
        return {};
    std::string face;
    // Should several used slots share the code, the last one's face file is returned.
    for (const players::StoredPlayer& p : players::UsedPlayerSlots(bytes)) {
        if (p.record.playerCode == code)
            face = p.record.faceFile;
    }
    return face;
}

}  // namespace zephron::pennant
