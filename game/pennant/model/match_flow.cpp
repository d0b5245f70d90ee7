/*
 * Runs one pennant match over the entries in batting order. NextTurn makes the first entry that is
 * neither played nor skipped the batter and resets its score to 0. startGame and ballCounted write
 * the running score into that entry and rebuild the live ranking and rank panel, and gameFinished
 * records the game through the store before moving on. skip and gameRepeated set the score to
 * kUnusedScore and move on. When every entry is played, FinishMatch ranks them in live-ranking
 * order and writes the match; open must come first so that the skip flags are cleared.
 */
#include "pennant/model/match_flow.h"

#include <algorithm>

#include "pennant/model/pennant_rules.h"

namespace zephron::pennant {

namespace {
constexpr char kPennantTitle[] = "ペナントモード";

// The three hit counters are summed and used as the third tie-break, after score and home runs.
int hitSum(const PennantEntry& e) {
    return CountOrZero(e.homeRuns) + CountOrZero(e.strongHits) + CountOrZero(e.hits);
}
}  // namespace

// When every key ties, the result is false, so an entry is inserted after the entries it ties with
// and equal rows keep batting order. For example, 500/2 HR/7 hits against 500/2 HR/7 hits is
// decided by misses alone.
bool BeatsInLiveRanking(const PennantEntry& f, const PennantEntry& g) {
    if (g.score == kUnusedScore)
        return f.score != kUnusedScore;
    if (f.score != g.score)
        return f.score > g.score;
    if (CountOrZero(f.homeRuns) != CountOrZero(g.homeRuns))
        return CountOrZero(f.homeRuns) > CountOrZero(g.homeRuns);
    if (hitSum(f) != hitSum(g))
        return hitSum(f) > hitSum(g);
    return CountOrZero(f.misses) > CountOrZero(g.misses);
}

PennantMatch::PennantMatch(PennantStore& store, const PennantState& state, int matchInPlay,
                           std::vector<PennantEntry> entries, const PlayerDirectory& players,
                           core::Prompter& prompter)
    : store_(store),
      state_(state),
      matchInPlay_(matchInPlay),
      entries_(std::move(entries)),
      players_(players),
      prompter_(prompter),
      skipFlags_(entries_.size(), false) {}

void PennantMatch::say(const std::string& title, const std::string& text) {
    prompter_.ask(core::Message{title, text, core::MessageIcon::None, core::MessageButtons::Ok, false});
}

// Clearing the flags on reopening means players skipped earlier are given turns again.
void PennantMatch::open() {
    std::fill(skipFlags_.begin(), skipFlags_.end(), false);
    skipEnabled_ = true;
    NextTurn();
}

const PennantEntry* PennantMatch::currentEntry() const {
    return currentBatter_ ? &entries_[static_cast<std::size_t>(*currentBatter_)] : nullptr;
}

std::string PennantMatch::playerLabel() const {
    return currentEntry() ? players_.nameOf(currentEntry()->playerCode) : std::string();
}

std::string PennantMatch::levelLabel() const {
    return currentEntry() ? LevelTextFullWidth(currentEntry()->levelValue()) : std::string();
}

void PennantMatch::NextTurn() {
    currentBatter_.reset();
    finishedCount_ = 0;
    // The batter is the lowest index that is neither played nor skipped; played entries are
    // counted along the way.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].isPlayed())
            ++finishedCount_;
        else if (!skipFlags_[i] && !currentBatter_)
            currentBatter_ = static_cast<int>(i);
    }
    live_.clear();
    UpdateLiveRanking(0);
    // With skipped players left and nothing unplayed, the match ends without FinishMatch, so it
    // stays unranked and is not written.
    if (!currentBatter_) {
        if (finishedCount_ == static_cast<int>(entries_.size()))
            FinishMatch();
        say("第" + std::to_string(matchInPlay_) + "試合終了", "メインウィンドウに戻ってください");
        inputEnabled_ = false;
        skipEnabled_ = false;
        return;
    }
    PennantEntry& entry = entries_[static_cast<std::size_t>(*currentBatter_)];
    // The score starts at 0 so the new batter appears in the ranking straight away, measured with
    // all 10 balls to come.
    entry.score = 0;
    UpdateLiveRanking(10);
    say(kPennantTitle, players_.nameOf(entry.playerCode) + "さんの番です");
    inputEnabled_ = true;
}

// An insertion sort over the played entries plus the batter; each goes after every element it does
// not beat. lastPlaced is the index at which the last inserted entry landed.
void PennantMatch::UpdateLiveRanking(int ballsToCome) {
    const int p = static_cast<int>(entries_.size());
    live_.clear();
    int lastPlaced = -1;
    for (int f = 0; f < p; ++f) {
        const PennantEntry& e = entries_[static_cast<std::size_t>(f)];
        if (!e.isPlayed() && currentBatter_ != f)
            continue;
        std::size_t at = 0;
        while (at < live_.size() && !BeatsInLiveRanking(e, live_[at]))
            ++at;
        live_.insert(live_.begin() + static_cast<std::ptrdiff_t>(at), e);
        lastPlaced = static_cast<int>(at);
    }

    // One row past the finished count is shown for the batter. For example, P = 4 with 2 finished
    // shows rows 0 to 2.
    const int shownRows = std::min(finishedCount_ + 1, p);
    if (panel_.size() != static_cast<std::size_t>(p))
        panel_.assign(static_cast<std::size_t>(p), RankPanelRow{});
    std::optional<int> reference;
    for (int r = 0; r < p; ++r) {
        RankPanelRow& row = panel_[static_cast<std::size_t>(r)];
        row.visible = true;
        // A row past the played games (a skipped player's) stays empty: no name, no difference.
        const bool used = r < shownRows && r < static_cast<int>(live_.size());
        row.grey = used;
        row.current = false;
        row.labelsShown = used;
        if (!used)
            row.name.clear();
        row.difference = 0;
        if (currentBatter_ && r < shownRows && r < static_cast<int>(live_.size())) {
            row.name = players_.nameOf(live_[static_cast<std::size_t>(r)].playerCode);
            if (live_[static_cast<std::size_t>(r)].playerCode == currentEntry()->playerCode)
                reference = r;
        }
    }
    // With nobody up, the last inserted entry becomes the row that differences are measured from.
    if (!currentBatter_ && lastPlaced >= 0)
        reference = lastPlaced;
    if (!reference) {
        // Nobody up and nothing played: no row to measure from, so no row shows a difference.
        for (RankPanelRow& row : panel_)
            row.labelsShown = false;
        return;
    }
    const int s = live_[static_cast<std::size_t>(*reference)].score;
    // The window of scores still within reach. For example, s = 300 with 3 balls to come gives
    // upper 700 and lower 200. A row above with more than 700, or below with less than 200, hides
    // its labels. At 0 balls, both bounds equal s.
    const int upper = ballsToCome == 0 ? s : s + 100 * ballsToCome + 100;
    const int lower = ballsToCome == 0 ? s : s - 100;
    for (int r = 0; r < shownRows && r < static_cast<int>(live_.size()); ++r) {
        RankPanelRow& row = panel_[static_cast<std::size_t>(r)];
        if (r == *reference) {
            row.current = currentBatter_.has_value();
            row.labelsShown = false;
            continue;
        }
        const int score = live_[static_cast<std::size_t>(r)].score;
        row.difference = score - s;
        if ((r < *reference && score > upper) || (r > *reference && score < lower))
            row.labelsShown = false;
    }
}

// When the handicap is off or nobody is up, nothing changes. The handicap is stored as a 16-bit
// score.
std::optional<int> PennantMatch::startGame(int handicap) {
    if (state_.header.scoreHandicapOn != '1' || !currentBatter_)
        return std::nullopt;
    entries_[static_cast<std::size_t>(*currentBatter_)].score = static_cast<std::int16_t>(handicap);
    UpdateLiveRanking(10);
    return handicap;
}

void PennantMatch::ballCounted(int runningScore, int ballsToCome) {
    if (!currentBatter_)
        return;
    entries_[static_cast<std::size_t>(*currentBatter_)].score = static_cast<std::int16_t>(runningScore);
    UpdateLiveRanking(ballsToCome);
}

Outcome PennantMatch::gameFinished(const PlayedGame& game) {
    if (!currentBatter_)
        return Outcome{};
    Outcome out = store_.RecordResult(matchInPlay_, game, entries_, *currentBatter_);
    // On failure, NextTurn is skipped, so the same batter keeps the turn after the error message.
    if (!out) {
        prompter_.ask(core::Message{out.error->title, out.error->text, core::MessageIcon::Error,
                                    core::MessageButtons::Ok, false});
        return out;
    }
    NextTurn();
    return out;
}

// Unless the entry now counts as played, NextTurn picks this same batter again and resets the
// score to 0.
void PennantMatch::gameRepeated() {
    if (currentBatter_)
        entries_[static_cast<std::size_t>(*currentBatter_)].score = kUnusedScore;
    NextTurn();
}

void PennantMatch::skip() {
    if (!currentBatter_)
        return;
    // The flag keeps NextTurn from choosing this entry until open clears it.
    skipFlags_[static_cast<std::size_t>(*currentBatter_)] = true;
    entries_[static_cast<std::size_t>(*currentBatter_)].score = kUnusedScore;
    NextTurn();
}

void PennantMatch::FinishMatch() {
    const int p = static_cast<int>(entries_.size());
    for (PennantEntry& e : entries_) {
        const auto found = std::find_if(live_.begin(), live_.end(),
                                        [&](const PennantEntry& l) { return l.playerCode == e.playerCode; });
        // The rank is the entry's position in the live ranking plus one. This relies on live_
        // holding every entry, which is true only when all entries are played.
        const int rank = static_cast<int>(found - live_.begin()) + 1;
        e.rank = CountChar(rank);
        e.winPoints = static_cast<std::int16_t>(WinPointsForRank(p, rank));
    }
    // If the write fails, ranked_ stays false and the live scores are left as they were.
    if (Outcome out = store_.WriteMatch(matchInPlay_, entries_); !out) {
        prompter_.ask(core::Message{out.error->title, out.error->text, core::MessageIcon::Error,
                                    core::MessageButtons::Ok, false});
        return;
    }
    ranked_ = true;
    // The winner is read before the live scores are reset to kUnusedScore.
    const std::string winner = live_.empty() ? std::string() : players_.nameOf(live_.front().playerCode);
    for (PennantEntry& e : live_)
        e.score = kUnusedScore;
    say(kPennantTitle, winner + "さんの勝ちです");
}

}  // namespace zephron::pennant
