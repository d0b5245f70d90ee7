// Watching a saved match again: the match board as it stood after each ball of the record, one
// ball at a time, with a line saying what that ball was, and at the end how the match ended.
#pragma once

#include <string>
#include <vector>

#include "network/model/match_record.h"
#include "network/model/match_rules.h"

namespace zephron::network {

class MatchWatch {
  public:
    explicit MatchWatch(MatchRecord record);

    // How many balls the record holds, and how many are on the board now (0 … balls()).
    int balls() const { return static_cast<int>(record_.balls.size()); }
    int shown() const { return shown_; }
    bool atEnd() const { return shown_ == balls(); }
    void show(int count);
    void next() { show(shown_ + 1); }
    void previous() { show(shown_ - 1); }

    // The board after the balls shown: their cells, each row's remaining points, the totals.
    const MatchBoard& board() const { return board_; }
    // The last ball shown ("3球目 ちはる（後攻）：…"), or before the first the two sides.
    std::string line() const;
    // How the match ended, for the end of the watch.
    std::string result() const { return WinnerText(record_); }
    // Where the record disagrees with its recomputation (empty when it holds).
    const std::vector<std::string>& problems() const { return problems_; }
    const MatchRecord& record() const { return record_; }

  private:
    MatchRecord record_;
    std::vector<std::string> problems_;
    int shown_ = 0;
    MatchBoard board_;
};

// What one ball of a match was, in the words of the game's ball list and result panel:
// "ハイスピード ０回 消える（おまかせ） ヒット！ +59点".
std::string PlayedBallText(const PlayedBall& ball);

}  // namespace zephron::network
