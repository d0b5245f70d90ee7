// What the pennant's windows ask before they act: who takes part with which handicap, where the
// lottery's memo goes, whether a player may be skipped or the match left, the per-player
// window's figures, how a settings change is written and whose face the game window shows. The
// windows run the dialogs and show these answers; they decide nothing themselves.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pennant/model/kojin_table.h"
#include "pennant/model/league_setup.h"
#include "pennant/model/pennant_session.h"

namespace zephron::pennant {

// "最初から": the players the settings window lists (the roster's active players), and the chosen
// ones with their handicaps from the roster (0 for one not in it).
std::vector<SetupPlayer> ActivePlayers(const std::string& playerFilePath);
std::vector<Participant> ParticipantsOf(const std::vector<int>& codes, const PlayerDirectory& players);

// Where the lottery window's memo text goes: appended to memo.txt when memo pasting and free
// handicaps are both on, else onto the clipboard.
enum class MemoTarget { MemoFile, Clipboard };
MemoTarget MemoPasteTarget(const PennantHeader& header);

// "スキップ": only while a player is up and no ball is on its way.
bool CanSkip(const PennantMatch* match, bool ballInPlay);

// "ﾒｲﾝｳｨﾝﾄﾞｳへ": not while a ball is on its way; with a player still up, only after the question
// "残りのプレーヤーをスキップしても…" is answered Yes.
enum class LeaveStep { NotNow, AskFirst, Leave };
LeaveStep LeavingTheMatch(const PennantMatch* match, bool ballInPlay);

// "個人データの表示": the participants in roster order, and the figures of one of them.
std::vector<std::pair<int, std::string>> PersonalList(const PennantOverview& overview);
KojinView PersonalFigures(const PennantOverview& overview, const PennantState& state, int code);

// "設定の変更": the setup the settings window opens with and the participants it keeps (their
// handicaps from the roster); then the chosen settings written: a backup once, the header, and
// for a full change the roster with the new redraws.
struct SettingsChange {
    std::vector<SetupPlayer> roster;
    std::vector<Participant> participants;
};
std::optional<SettingsChange> PrepareSettingsChange(PennantSession& session, Outcome& error);
Outcome ApplySettingsChange(PennantSession& session, SetupMode mode, const SettingsChange& change,
                            const SetupResult& result);

// The face picture file of player `code` (empty for none, or for code 0).
std::string FacePictureOf(const std::string& playerFilePath, int code);

}  // namespace zephron::pennant
