/*
 * Models the pennant settings window. ForNew and ForChange fill the offered lists and the first
 * choices, and the choose* handlers keep dependent choices consistent. enabling derives the usable
 * controls from the current choices, and accept checks the choices and turns them into a
 * PennantHeader. The choices are public fields the window reads and writes directly. matchChoice
 * and redrawChoice index the offered lists and must stay in range for accept's at() calls.
 */
#include "pennant/model/league_setup.h"

#include <cstdio>

#include "pennant/model/pennant_rules.h"

namespace zephron::pennant {
namespace {

// 1-20, then 25-50 in steps of 5, 60-100 in steps of 10, and 135: 32 entries.
std::vector<int> AllMatchCounts() {
    std::vector<int> counts;
    for (int k = 1; k <= 20; ++k)
        counts.push_back(k);
    for (int k = 25; k <= 50; k += 5)
        counts.push_back(k);
    for (int k = 60; k <= 100; k += 10)
        counts.push_back(k);
    counts.push_back(135);
    return counts;
}

// 0-20, then 25-50 in steps of 5: 27 entries, where 0 means no redraws.
std::vector<int> AllRedrawCounts() {
    std::vector<int> counts;
    for (int k = 0; k <= 20; ++k)
        counts.push_back(k);
    for (int k = 25; k <= 50; k += 5)
        counts.push_back(k);
    return counts;
}

// A value not in the list maps to index 0, so an unlisted count selects the first offered one.
int IndexOf(const std::vector<int>& values, int value) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value)
            return static_cast<int>(i);
    }
    return 0;
}

core::Message Warning(const char* title, const char* text) {
    return core::Message{title, text, core::MessageIcon::Warning, core::MessageButtons::Ok, false};
}

// Header flags are the characters '1' and '0'.
char Flag(bool on) {
    return on ? '1' : '0';
}

}  // namespace

// Right-aligned in three columns, so 7 gives "  7" and 135 gives "135".
std::string LeagueSetup::CountCaption(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

std::string LeagueSetup::LevelCaption(int level) {
    return LevelTextFullWidth(level);
}

// A new pennant starts with no player selected, every offered level selected and title kinds 0-4
// and 8-10 on; the other kinds stay off.
LeagueSetup LeagueSetup::ForNew(std::vector<SetupPlayer> players, std::vector<int> unlockedLevels,
                                int commentCount) {
    LeagueSetup s;
    s.mode_ = SetupMode::New;
    s.players_ = std::move(players);
    s.selectedPlayers.assign(s.players_.size(), false);
    s.matchCounts_ = AllMatchCounts();
    s.redrawCounts_ = AllRedrawCounts();
    s.offeredLevels_ = std::move(unlockedLevels);
    s.selectedLevels.assign(s.offeredLevels_.size(), true);
    s.commentCount_ = commentCount;
    for (int kind : {0, 1, 2, 3, 4, 8, 9, 10})
        s.titles[static_cast<std::size_t>(kind)] = true;
    s.freeHandicap = false;
    return s;
}

// In change and titles mode, every roster player counts as selected, and the choices are read back
// from the header's '1'/'0' flags.
LeagueSetup LeagueSetup::ForChange(const PennantHeader& header, std::vector<SetupPlayer> roster,
                                   std::vector<int> unlockedLevels, int commentCount, bool titlesOnly) {
    LeagueSetup s;
    s.mode_ = titlesOnly ? SetupMode::Titles : SetupMode::Change;
    s.base_ = header;
    s.players_ = std::move(roster);
    s.selectedPlayers.assign(s.players_.size(), true);
    s.redrawCounts_ = AllRedrawCounts();
    for (int k : AllMatchCounts()) {
        // A pennant cannot be shortened below the matches already started.
        if (titlesOnly || k >= header.matchesStarted)
            s.matchCounts_.push_back(k);
    }
    s.offeredLevels_ = std::move(unlockedLevels);
    s.commentCount_ = commentCount;
    s.orderMode = header.orderMode == '1' ? 1 : 0;
    // Looked up in the possibly shortened list, so the index refers to the filtered matchCounts_.
    s.matchChoice = IndexOf(s.matchCounts_, header.matchCount);
    s.scoreHandicap = header.scoreHandicapOn == '1';
    s.titlePoints = header.titlePointsOn == '1';
    for (std::size_t k = 0; k < s.titles.size(); ++k)
        s.titles[k] = header.titleFlags[k] == '1';
    // Free handicap stays off when there are no comments, whatever the header says.
    s.freeHandicap = header.freeHandicapOn == '1' && commentCount > 0;
    s.memoAuto = header.memoPaste == '1';
    s.levelMode = header.levelMode == '1' ? 1 : 0;
    s.levelSplit = header.levelSplit == '1' ? 1 : 0;
    // Manual level mode selects every level. Automatic mode takes each level's header flag, and
    // offered values outside 1-10 stay unselected.
    s.selectedLevels.assign(s.offeredLevels_.size(), s.levelMode == 1);
    if (s.levelMode == 0) {
        for (std::size_t j = 0; j < s.offeredLevels_.size(); ++j) {
            const int level = s.offeredLevels_[j];
            s.selectedLevels[j] =
                level >= 1 && level <= 10 && header.levelFlags[static_cast<std::size_t>(level)] == '1';
        }
    }
    s.redrawChoice = IndexOf(s.redrawCounts_, header.redrawCount);
    // Kept so accept can report how much the redraw count changed.
    s.oldRedraws_ = header.redrawCount;
    // Any character other than '0' or '2' reads as 中 (1).
    s.correction = header.correctionWidth == '0' ? 0 : header.correctionWidth == '2' ? 2 : 1;
    s.levelHandicap = header.levelHandicapOn == '1';
    s.lotteryDisplay = header.lotteryDisplay == '0' ? 0 : 1;
    return s;
}

void LeagueSetup::chooseFreeHandicap(bool on) {
    freeHandicap = on && commentCount_ > 0;
}

// A per-player split in automatic mode turns level handicap on, and going back to 全員同じ turns it
// off. Split 1 in manual mode leaves level handicap as it is.
void LeagueSetup::chooseLevelSplit(int split) {
    levelSplit = split;
    if (split == 1 && levelMode == 0)
        chooseLevelHandicap(true);
    else if (split == 0)
        chooseLevelHandicap(false);
}

// Any change of level handicap, on or off, resets the correction width to 中 (1).
void LeagueSetup::chooseLevelHandicap(bool on) {
    levelHandicap = on;
    correction = 1;
}

// Manual mode turns level handicap off. Automatic mode reselects every offered level and, with a
// per-player split, turns level handicap on.
void LeagueSetup::chooseLevelMode(int mode) {
    levelMode = mode;
    if (mode == 1) {
        chooseLevelHandicap(false);
        return;
    }
    selectedLevels.assign(offeredLevels_.size(), true);
    if (levelSplit == 1)
        chooseLevelHandicap(true);
}

// Only reads the current choices. With levelMode 0, levelSplit 1 and levelHandicap on, 振り分け, ハンデ,
// 再抽選 and 補正幅 are all enabled. With levelMode 1 all of these are greyed except 再抽選, which follows
// levelSplit alone.
SetupEnabling LeagueSetup::enabling() const {
    SetupEnabling e;
    e.participants = mode_ == SetupMode::New;
    e.titleKinds = titlePoints;
    e.freeHandicap = commentCount_ > 0;
    e.freeListWhite = commentCount_ > 0 && freeHandicap;
    e.memoPaste = e.freeListWhite;
    const bool automatic = levelMode == 0;
    e.levelSplit = automatic;
    e.levels = automatic;
    e.action = automatic;
    e.levelHandicap = automatic && levelSplit == 1;
    e.redraws = levelSplit == 1;
    e.correctionWidth = e.levelHandicap && levelHandicap;
    return e;
}

SetupResult LeagueSetup::accept() const {
    SetupResult result;
    // Change and titles mode start from the opened header, which keeps the fields this window does
    // not edit; a new pennant starts from a default header.
    PennantHeader h = mode_ == SetupMode::New ? PennantHeader{} : base_;
    h.titlePointsOn = Flag(titlePoints);
    for (std::size_t k = 0; k < h.titleFlags.size(); ++k)
        h.titleFlags[k] = Flag(titlePoints && titles[k]);
    if (mode_ == SetupMode::Titles) {
        result.header = h;
        return result;
    }

    int chosen = 0;
    for (std::size_t i = 0; i < players_.size(); ++i) {
        // In change mode every roster player counts; selectedPlayers is used only for a new
        // pennant.
        if (mode_ == SetupMode::Change || selectedPlayers[i]) {
            ++chosen;
            result.participantCodes.push_back(players_[i].code);
        }
    }
    int levelsChosen = 0;
    for (bool on : selectedLevels)
        levelsChosen += on ? 1 : 0;
    // The checks run in this order, and the first failure returns a warning with the header left
    // at its default.
    if (chosen == 0) {
        result.warning = Warning("プレーヤー選択エラー", "参加プレーヤーを選んでください");
        return result;
    }
    if (chosen > kMaxParticipants) {
        result.warning = Warning("プレーヤー選択エラー", "参加プレーヤーは10人までです");
        return result;
    }
    if (levelMode == 0 && levelsChosen == 0) {
        result.warning = Warning("レベル選択エラー", "レベルを１つ以上選択してください");
        return result;
    }

    h.participantCount = CountChar(chosen);
    // at() throws if matchChoice lies outside the offered list.
    h.matchCount = static_cast<std::int16_t>(matchCounts_.at(static_cast<std::size_t>(matchChoice)));
    // Change mode keeps the started count from the base header.
    if (mode_ == SetupMode::New)
        h.matchesStarted = 0;
    h.orderMode = static_cast<char>('0' + orderMode);
    h.levelMode = static_cast<char>('0' + levelMode);
    h.levelSplit = static_cast<char>('0' + levelSplit);
    h.scoreHandicapOn = Flag(scoreHandicap);
    h.freeHandicapOn = Flag(freeHandicap);
    h.memoPaste = Flag(memoAuto);
    h.levelHandicapOn = Flag(levelHandicap);
    h.correctionWidth = static_cast<char>('0' + correction);
    h.lotteryDisplay = static_cast<char>('0' + lotteryDisplay);
    // All ten level flags are cleared first. Then a flag is set for each selected offered level,
    // or for every offered level in manual mode.
    for (std::size_t level = 1; level <= 10; ++level)
        h.levelFlags[level] = '0';
    for (std::size_t j = 0; j < offeredLevels_.size(); ++j) {
        const int level = offeredLevels_[j];
        if (level >= 1 && level <= 10 && (levelMode == 1 || selectedLevels[j]))
            h.levelFlags[static_cast<std::size_t>(level)] = '1';
    }
    const int redraws = redrawCounts_.at(static_cast<std::size_t>(redrawChoice));
    // Without a per-player split, the redraw count is written as 0 whatever was chosen.
    h.redrawCount = static_cast<std::int16_t>(levelSplit == 1 ? redraws : 0);
    if (mode_ == SetupMode::Change)
        result.redrawChange = levelSplit == 1 ? h.redrawCount - oldRedraws_ : 0;
    result.header = h;
    return result;
}

}  // namespace zephron::pennant
