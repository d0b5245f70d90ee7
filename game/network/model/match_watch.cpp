/*
 * Replays a saved match record ball by ball. The constructor keeps the record, checks it once
 * against its recomputation, and shows the board before any ball. Each call to show rebuilds the
 * board from the start for the first count balls, so stepping backward needs no undo state. line
 * and PlayedBallText turn the last ball shown into the words of the result panel.
 */
#include "network/model/match_watch.h"

#include <algorithm>

#include "core/judgment.h"
#include "core/pitch_tables.h"

namespace zephron::network {
namespace {

// The result panel's words for a ball's points, as the game shows them after a ball.
std::string resultWords(int points, bool chanceBall, bool swung) {
    // Only positive points get a plus sign: 59 gives "+59点", -5 gives "-5点" and 0 gives "0点".
    const std::string signedPoints = (points > 0 ? "+" : "") + std::to_string(points) + "点";
    switch (core::ClassifyPoints(points, chanceBall)) {
        case core::PointClass::Miss:
            // A miss shows its points only when they are negative, so a zero-point miss reads just
            // "見逃し！" or "空振り！".
            return std::string(swung ? "空振り！" : "見逃し！") + (points < 0 ? " " + signedPoints : "");
        case core::PointClass::WeakHit:
            return "ヘボピー！ " + signedPoints;
        case core::PointClass::Hit:
            return "ヒット！ " + signedPoints;
        case core::PointClass::StrongHit:
            return "強打！ " + signedPoints;
        case core::PointClass::HomeRun:
            // HomeRun leaves the switch and uses the return below.
            break;
    }
    return "ホームラン！ " + signedPoints;
}

}  // namespace

std::string PlayedBallText(const PlayedBall& ball) {
    // A ball counts as the chance ball when its number within the turn equals kMatchBalls.
    const bool chance = TurnBall(ball.turn) == kMatchBalls;
    std::string text = core::PitchName(ball.choice.pitch);
    if (ball.choice.free)
        text += "（おまかせ）";
    // A negative swingTick means the batter did not swing, which picks "見逃し" over "空振り" for a
    // miss.
    return text + " " + resultWords(ball.points, chance, ball.swingTick >= 0);
}

MatchWatch::MatchWatch(MatchRecord record)
    : record_(std::move(record)), problems_(CheckMatchRecord(record_)) {
    show(0);
}

void MatchWatch::show(int count) {
    // Clamping keeps the count between 0 and balls(), so previous at 0 and next at the end leave
    // the board unchanged.
    shown_ = std::clamp(count, 0, balls());
    board_ = FillBoard({record_.names[0], record_.handicaps[0]}, true,
                       {record_.names[1], record_.handicaps[1]}, record_.points);
    for (int i = 0; i < shown_; ++i) {
        const PlayedBall& b = record_.balls[i];
        // The batter's row gets the points in the cell of its ball number minus one, and the other
        // row pays the choice's cost from its remaining points.
        board_.rows[TurnBatter(b.turn)].cells[TurnBall(b.turn) - 1] = b.points;
        board_.rows[1 - TurnBatter(b.turn)].points -= b.choice.cost;
    }
    // Totals are recomputed only after every shown ball is placed.
    ComputeTotals(board_);
}

std::string MatchWatch::line() const {
    if (shown_ == 0) {
        return record_.names[0] + "さん（先攻）対 " + record_.names[1] + "さん（後攻） ピッチングポイント " +
               std::to_string(record_.points);
    }
    const PlayedBall& b = record_.balls[shown_ - 1];
    const int row = TurnBatter(b.turn);
    return std::to_string(TurnBall(b.turn)) + "球目 " + record_.names[row] + "（" +
           (row == 0 ? "先攻" : "後攻") + "）： " + PlayedBallText(b);
}

}  // namespace zephron::network
