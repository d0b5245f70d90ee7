/*
 * Runs the level lottery for a match: it sets the row order, draws the levels and derives
 * corrections from win points. setUp fixes which participant each row holds, then draws one shared
 * level or one level per player; corrections are computed first when active. Graphical draws leave
 * positions for takeReelResult to fill. settleRow picks a comment and applies the correction on
 * the text path, and redraw spends one of a participant's redraws. Rows hold only a participant
 * index, so per-participant data such as redraw counts and corrections stays put when rows swap.
 * matchEntries, memoText and redrawsByRosterPosition turn the settled rows back into entries and
 * text.
 */
#include "pennant/model/lottery.h"

#include <algorithm>
#include <cmath>

#include "core/binary_io.h"
#include "core/sjis.h"
#include "pennant/model/pennant_rules.h"

namespace zephron::pennant {

std::optional<std::vector<int>> RandomShori(core::RandomSource& random, int n, int k, ShoriMode mode) {
    // Permutation needs k equal to n, and any count below 1 gives nullopt.
    if ((mode == ShoriMode::Permutation && n != k) || n < 1 || k < 1)
        return std::nullopt;
    std::vector<int> result;
    std::vector<int> pool;
    for (int i = 0; i < n; ++i)
        pool.push_back(i);
    for (int j = 0; j < k; ++j) {
        // The source is reseeded from the clock before every pick.
        random.reseedFromClock();
        const double r = random.next();
        if (mode == ShoriMode::Permutation) {
            // Permutation picks from a shrinking pool, so each index appears once. With n 3, r 0.5
            // takes 1 from 0,1,2; then r 0.9 takes floor(1.8) = 1, which is 2; 0 is left. The
            // clamp keeps the index inside the pool whatever next() returns.
            const auto at = static_cast<std::size_t>(std::clamp(static_cast<int>((n - j) * r), 0, n - j - 1));
            result.push_back(pool[at]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            // Draws pick independently, so repeats are allowed.
            result.push_back(std::clamp(static_cast<int>(n * r), 0, n - 1));
        }
    }
    return result;
}

namespace {

std::string trimSpaces(const std::string& text) {
    // Trims spaces, tabs and carriage returns, which also strips the CR of CRLF lines; an
    // all-blank line gives empty text.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The first `count` characters of UTF-8 text.
std::string firstCharacters(const std::string& utf8, int count) {
    std::size_t at = 0;
    for (int taken = 0; taken < count && at < utf8.size(); ++taken) {
        // Steps over one lead byte and its 10xxxxxx continuation bytes per character, so two
        // three-byte kana take six bytes.
        ++at;
        while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80)
            ++at;
    }
    return utf8.substr(0, at);
}

}  // namespace

std::vector<std::string> LoadComments(const std::string& path) {
    std::vector<std::string> comments;
    core::Bytes bytes;
    if (!core::readFile(path, bytes))
        return comments;
    const std::string text(bytes.begin(), bytes.end());
    std::size_t start = 0;
    // At most kMaxComments lines are read, blank ones included in the count. Each line is decoded
    // from Shift_JIS, and a non-blank line keeps its first 30 characters, trimmed again because
    // the cut can end on a space.
    for (int line = 0; line < kMaxComments && start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string trimmed = trimSpaces(core::sjis::toUtf8(text.substr(start, end - start)));
        if (!trimmed.empty())
            comments.push_back(trimSpaces(firstCharacters(trimmed, 30)));
        start = end + 1;
    }
    return comments;
}

bool CorrectionsActive(const PennantState& state) {
    const PennantHeader& h = state.header;
    // Only levelMode '0' with levelSplit and levelHandicapOn both '1' can correct.
    if (h.levelMode != '0' || h.levelSplit != '1' || h.levelHandicapOn != '1')
        return false;
    // With matchCount 10, five matches started give 10 / 6 ≈ 1.67, so corrections run; three
    // started give 2.5, so they don't.
    return static_cast<double>(h.matchCount) / (h.matchesStarted + 1) < 2.0;
}

std::optional<int> ExpectedWinPoints(int participants, int completeMatches) {
    if (participants < 1 || participants > 10)
        return std::nullopt;
    const int sum = PointsPerMatch(participants);
    // For 1, 2 and 4 participants the sum is divided first in integers. The others divide in
    // doubles and truncate only after multiplying, so a sum of 10 over 3 participants and 4
    // matches gives 13 rather than 12.
    if (participants == 1 || participants == 2 || participants == 4)
        return sum / participants * completeMatches;
    return static_cast<int>(static_cast<double>(sum) / participants * completeMatches);
}

std::vector<int> CorrectionPercents(const std::vector<int>& winPoints, int completeMatches,
                                    char correctionWidth) {
    // An out-of-range participant count becomes 0 here, and an expected value of 0 gives every
    // participant 0%.
    const int e = ExpectedWinPoints(static_cast<int>(winPoints.size()), completeMatches).value_or(0);
    double factor = 0;
    int limit = 0;
    switch (correctionWidth) {
        case '0':
            factor = 2.0, limit = 95;
            break;
        case '1':
            factor = 1.5, limit = 85;
            break;
        case '2':
            factor = 1.2, limit = 75;
            break;
        // Any other width leaves factor and limit at 0, so every percent comes out 0.
        default:
            break;
    }
    std::vector<int> percents;
    for (int points : winPoints) {
        if (e == 0) {
            percents.push_back(0);
            continue;
        }
        // The distance from the expected points, as a percentage scaled by the width. Expected 20
        // and 26 points at width '1' give 6 / 20 × 100 × 1.5 = 45. Five points give -112.5, which
        // is floored to -113 and clamped to -85.
        const double raw = static_cast<double>(points - e) / e * 100.0 * factor;
        percents.push_back(std::clamp(static_cast<int>(std::floor(raw)), -limit, limit));
    }
    return percents;
}

int CorrectionSteps(core::RandomSource& random, int percent) {
    const int a = std::abs(percent);
    int steps = 0;
    // Each round draws m and adds one step in the percent's sign while m doesn't exceed |percent|.
    // At 45, draws of 30, 12 and 77 give 2 steps.
    for (;;) {
        random.reseedFromClock();
        const int m = static_cast<int>(random.next() * 100) + 1;
        if (m > a)
            break;
        steps += percent < 0 ? -1 : 1;
    }
    // A result of no steps returns ±kNoSteps carrying the percent's sign instead of 0.
    if (steps == 0)
        return percent < 0 ? -kNoSteps : kNoSteps;
    return steps;
}

std::vector<Correction> ComputeCorrection(core::RandomSource& random, const std::vector<int>& winPoints,
                                          int completeMatches, char correctionWidth) {
    std::vector<Correction> corrections;
    for (int percent : CorrectionPercents(winPoints, completeMatches, correctionWidth))
        corrections.push_back(Correction{percent, CorrectionSteps(random, percent)});
    return corrections;
}

bool LevelLottery::feintPlays(int row) const {
    if (!active_ || row < 0 || static_cast<std::size_t>(row) >= rows_.size())
        return false;
    const LotteryRow& r = rows_[static_cast<std::size_t>(row)];
    // Corrections are indexed by participant, not by row.
    const Correction& c = corrections_[static_cast<std::size_t>(r.participant)];
    const bool noSteps = c.steps == kNoSteps || c.steps == -kNoSteps;
    // True only when the draw gave no steps for a non-zero percent and none were applied.
    return noSteps && c.percent != 0 && r.appliedSteps == 0;
}

std::string PercentText(int percent) {
    // Zero takes a plus: 0 gives "+0%" and -12 gives "-12%".
    return (percent >= 0 ? "+" : "") + std::to_string(percent) + "%";
}

int CorrectedPosition(int drawn, int steps, int levelCount, int& applied) {
    // applied is reset first, so it is 0 on every early return.
    applied = 0;
    if (steps == kNoSteps || steps == -kNoSteps || steps == 0 || levelCount < 1)
        return drawn;
    // Clamped to the level positions. Drawn 1 with +5 over 4 levels gives 3 with 2 applied; drawn
    // 0 with -2 stays 0 with 0 applied.
    applied = std::clamp(drawn + steps, 0, levelCount - 1) - drawn;
    return drawn + applied;
}

LevelLottery::LevelLottery(const PennantState& state, std::vector<LotteryParticipant> participants,
                           int completeMatches, core::RandomSource& random, std::vector<std::string> comments)
    : state_(state),
      participants_(std::move(participants)),
      completeMatches_(completeMatches),
      random_(random),
      comments_(state.header.freeHandicapOn == '1' ? std::move(comments) : std::vector<std::string>{}) {
    // Redraw counts are indexed by participant, so swapping rows doesn't move them.
    for (const LotteryParticipant& p : participants_)
        redrawsLeft_.push_back(p.redrawsLeft);
}

bool LevelLottery::perPlayer() const {
    return !manualLevels() && state_.header.levelSplit == '1';
}

void LevelLottery::setUp() {
    const int p = static_cast<int>(participants_.size());
    rows_.assign(static_cast<std::size_t>(p), LotteryRow{});
    std::vector<int> order(static_cast<std::size_t>(p));
    for (int i = 0; i < p; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // Rows keep roster order when orderMode is '1'. Otherwise they take a random permutation,
    // falling back to roster order if none comes.
    if (state_.header.orderMode != '1' && p > 0)
        order = RandomShori(random_, p, p, ShoriMode::Permutation).value_or(order);
    for (int i = 0; i < p; ++i)
        rows_[static_cast<std::size_t>(i)].participant = order[static_cast<std::size_t>(i)];
    if (manualLevels() || state_.levelCount < 1)
        return;
    // A shared level drawn graphically is filled in later by takeReelResult.
    if (!perPlayer() && graphical())
        return;
    if (!perPlayer()) {
        // A shared level means one position for every row.
        random_.reseedFromClock();
        const int position = RandomInt(random_, state_.levelCount);
        for (LotteryRow& row : rows_)
            row.levelPosition = row.drawnPosition = position;
        return;
    }
    // Corrections are computed before the graphical return so that reelSetup can hand them to the
    // reel.
    active_ = CorrectionsActive(state_);
    if (active_) {
        std::vector<int> winPoints;
        for (const LotteryParticipant& lp : participants_)
            winPoints.push_back(lp.winPoints);
        corrections_ = ComputeCorrection(random_, winPoints, completeMatches_, state_.header.correctionWidth);
    }
    if (graphical())
        return;
    drawLevelsForAll();
    // Drawn and level positions start equal, and settleRow applies the correction later.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].levelPosition = rows_[i].drawnPosition = draws_[i];
}

void LevelLottery::drawLevelsForAll() {
    const int p = static_cast<int>(participants_.size());
    // Draws one position per row, indexed by row with repeats allowed; gives all zeros if the draw
    // fails.
    draws_ = RandomShori(random_, state_.levelCount, p, ShoriMode::Draws)
                 .value_or(std::vector<int>(static_cast<std::size_t>(p), 0));
}

void LevelLottery::applyCorrection(int row) {
    LotteryRow& r = rows_[static_cast<std::size_t>(row)];
    // levelPosition is always recomputed from drawnPosition, so applying twice doesn't add the
    // steps twice.
    const int steps = active_ ? corrections_[static_cast<std::size_t>(r.participant)].steps : 0;
    r.levelPosition = CorrectedPosition(r.drawnPosition, steps, state_.levelCount, r.appliedSteps);
}

void LevelLottery::settleRow(int row) {
    LotteryRow& r = rows_[static_cast<std::size_t>(row)];
    if (!comments_.empty()) {
        random_.reseedFromClock();
        // Each settled row draws its own comment index, so rows can share a comment.
        r.comment = RandomInt(random_, static_cast<int>(comments_.size()));
    }
    if (perPlayer() && !graphical())
        applyCorrection(row);
}

bool LevelLottery::mayRedraw(int row) const {
    return perPlayer() &&
           redrawsLeft_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].participant)] > 0;
}

std::string LevelLottery::redrawQuestion(int row) const {
    const LotteryRow& r = rows_[static_cast<std::size_t>(row)];
    return participants_[static_cast<std::size_t>(r.participant)].name + "さんは" +
           LotteryLevelText(levelOf(row)) + "です。\n再抽選しますか？（残り" +
           std::to_string(redrawsLeft_[static_cast<std::size_t>(r.participant)]) + "回）";
}

std::string LevelLottery::noRedrawMessage(int row) const {
    const LotteryRow& r = rows_[static_cast<std::size_t>(row)];
    return participants_[static_cast<std::size_t>(r.participant)].name + "さんは" +
           LotteryLevelText(levelOf(row)) + "になりました。";
}

void LevelLottery::redraw(int row) {
    if (!mayRedraw(row))
        return;
    LotteryRow& r = rows_[static_cast<std::size_t>(row)];
    if (!graphical()) {
        // The whole set is drawn again, but only this row's value is kept.
        drawLevelsForAll();
        r.drawnPosition = draws_[static_cast<std::size_t>(row)];
    }
    if (active_) {
        // Corrections are recomputed for every participant, though only this row's correction is
        // applied here.
        std::vector<int> winPoints;
        for (const LotteryParticipant& lp : participants_)
            winPoints.push_back(lp.winPoints);
        corrections_ = ComputeCorrection(random_, winPoints, completeMatches_, state_.header.correctionWidth);
    }
    if (!graphical())
        applyCorrection(row);
    // The count is spent on the graphical path too, where this method changes no position.
    redrawsLeft_[static_cast<std::size_t>(r.participant)] -= 1;
}

ReelSetup LevelLottery::reelSetup(int row) const {
    ReelSetup setup;
    for (int i = 0; i < state_.levelCount; ++i)
        setup.levels.push_back(state_.levelList[static_cast<std::size_t>(i)]);
    setup.correctionsActive = active_;
    if (active_ && row >= 0 && row < static_cast<int>(rows_.size())) {
        const Correction& c =
            corrections_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].participant)];
        setup.percent = c.percent;
        // Steps marked as none are passed as 0.
        setup.steps = c.steps == kNoSteps || c.steps == -kNoSteps ? 0 : c.steps;
    }
    return setup;
}

void LevelLottery::takeReelResult(int row, int levelPosition, int appliedSteps) {
    // Positions outside the level list are ignored, leaving the rows unchanged.
    if (levelPosition < 0 || levelPosition >= state_.levelCount)
        return;
    if (!perPlayer()) {
        for (LotteryRow& r : rows_)
            r.levelPosition = r.drawnPosition = levelPosition;
        return;
    }
    LotteryRow& r = rows_[static_cast<std::size_t>(row)];
    r.levelPosition = levelPosition;
    // The drawn position is recovered by removing the applied steps, so a reel result of 3 with 2
    // applied gives 1.
    r.drawnPosition = levelPosition - appliedSteps;
    r.appliedSteps = active_ ? appliedSteps : 0;
}

void LevelLottery::swapRows(int a, int b) {
    // Only the participants swap; each row's positions stay with the row.
    std::swap(rows_[static_cast<std::size_t>(a)].participant, rows_[static_cast<std::size_t>(b)].participant);
}

void LevelLottery::chooseLevel(int row, int levelPosition) {
    if (levelPosition >= 0 && levelPosition < state_.levelCount)
        rows_[static_cast<std::size_t>(row)].levelPosition = levelPosition;
}

int LevelLottery::levelOf(int row) const {
    const int position = rows_[static_cast<std::size_t>(row)].levelPosition;
    // An unset or out-of-range position reads as level 1.
    if (position < 0 || position >= state_.levelCount)
        return 1;
    return state_.levelList[static_cast<std::size_t>(position)];
}

std::optional<int> LevelLottery::redrawsShown(int row) const {
    if (!perPlayer())
        return std::nullopt;
    return redrawsLeft_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].participant)];
}

std::vector<PennantEntry> LevelLottery::matchEntries(const std::string& today) const {
    std::vector<PennantEntry> entries;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        PennantEntry e;
        // Every entry gets the next match number and today's date, in row order.
        e.matchNumber = static_cast<std::int16_t>(state_.header.matchesStarted + 1);
        e.playerCode =
            static_cast<std::int16_t>(participants_[static_cast<std::size_t>(rows_[i].participant)].code);
        e.level = CountChar(levelOf(static_cast<int>(i)));
        e.date = today;
        entries.push_back(e);
    }
    return entries;
}

std::vector<int> LevelLottery::redrawsByRosterPosition() const {
    std::vector<int> byRoster(participants_.size(), 0);
    for (std::size_t i = 0; i < participants_.size(); ++i) {
        const auto position = static_cast<std::size_t>(participants_[i].rosterPosition);
        // Redraw counts are re-keyed from participant order to roster position. Out-of-range
        // positions are dropped, and unfilled slots stay 0.
        if (position < byRoster.size())
            byRoster[position] = redrawsLeft_[i];
    }
    return byRoster;
}

std::string LevelLottery::memoText() const {
    std::string text = "第" + std::to_string(state_.header.matchesStarted + 1) + "試合分\n";
    for (const LotteryRow& r : rows_) {
        // A row without a chosen comment, or with an index beyond the list, shows 30 dashes.
        const std::string comment = r.comment && *r.comment < static_cast<int>(comments_.size())
                                        ? comments_[static_cast<std::size_t>(*r.comment)]
                                        : std::string(30, '-');
        text += participants_[static_cast<std::size_t>(r.participant)].name + ":" + comment + "\n";
    }
    return text + "\n";
}

}  // namespace zephron::pennant
