/*
 * Writes a match as a line-based text record, reads it back, and checks a record by replaying it
 * under the same rules as live play. The text is a header line, then id, points, one row line per
 * side, one ball line per settled turn, and a closing end line. ParseMatchRecord demands the
 * header, knows only these words and refuses anything after the end line. CheckMatchRecord
 * reprices or redraws each choice, spends pitching points and recomputes each ball. For a finished
 * match it also rebuilds the totals and the winner. It collects disagreements as messages instead
 * of stopping at the first.
 */
#include "network/model/match_record.h"

#include "core/binary_io.h"

#include <fstream>
#include <sstream>

namespace zephron::network {
namespace {

constexpr const char* kHeader = "ZEPHRON-MATCH 1";

// PlayEnd::None is written as "playing", and endFromWord maps that back to None, so a record of an
// unfinished match still reads.
const char* endWord(PlayEnd end) {
    switch (end) {
        case PlayEnd::Finished:
            return "finished";
        case PlayEnd::Invalid:
            return "invalid";
        case PlayEnd::Abandoned:
            return "abandoned";
        case PlayEnd::None:
            break;
    }
    return "playing";
}

std::optional<PlayEnd> endFromWord(const std::string& word) {
    for (PlayEnd end : {PlayEnd::None, PlayEnd::Finished, PlayEnd::Invalid, PlayEnd::Abandoned}) {
        if (word == endWord(end))
            return end;
    }
    return std::nullopt;
}

// A name on one line of the record.
std::string oneLine(const std::string& name) {
    std::string out;
    for (unsigned char c : name)
        out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    return out;
}

}  // namespace

std::string FormatMatchRecord(const MatchRecord& record) {
    std::ostringstream out;
    out << kHeader << "\n";
    out << "id " << record.matchId << "\n";
    out << "points " << record.points << "\n";
    for (int row = 0; row < 2; ++row)
        out << "row " << row << " " << record.handicaps[row] << " " << oneLine(record.names[row]) << "\n";
    for (const PlayedBall& b : record.balls) {
        out << "ball " << b.turn << " " << (b.choice.free ? 1 : 0) << " " << b.choice.pitch.speedType << " "
            << b.choice.pitch.stopCount << " " << b.choice.pitch.specialType << " " << b.choice.seed << " "
            << b.choice.cost << " " << b.swingTick << " " << b.points << "\n";
    }
    out << "end " << endWord(record.end) << " " << record.totals[0] << " " << record.totals[1] << " "
        << record.winner << "\n";
    return out.str();
}

std::optional<MatchRecord> ParseMatchRecord(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return std::nullopt;
    MatchRecord record;
    bool ended = false;
    // A field that fails to read sets the stream's fail bit, which is checked once after each
    // line's branch.
    while (std::getline(in, line)) {
        if (ended)
            return std::nullopt;  // nothing after the end line
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "id") {
            words >> record.matchId;
        } else if (word == "points") {
            words >> record.points;
        } else if (word == "row") {
            int row = -1;
            words >> row;
            if (row < 0 || row > 1)
                return std::nullopt;
            words >> record.handicaps[row];
            std::string name;
            // Skipping whitespace and then reading the rest of the line keeps spaces inside the
            // name.
            std::getline(words >> std::ws, name);
            record.names[row] = name;
        } else if (word == "ball") {
            PlayedBall b;
            int free = 0, speed = 0, stops = 0, special = 0;
            words >> b.turn >> free >> speed >> stops >> special >> b.choice.seed >> b.choice.cost >>
                b.swingTick >> b.points;
            b.choice.free = free != 0;
            b.choice.pitch = {static_cast<std::int16_t>(speed), static_cast<std::int16_t>(stops),
                              static_cast<std::int16_t>(special)};
            record.balls.push_back(b);
        } else if (word == "end") {
            std::string how;
            words >> how >> record.totals[0] >> record.totals[1] >> record.winner;
            const auto end = endFromWord(how);
            if (!end)
                return std::nullopt;
            record.end = *end;
            ended = true;
        } else {
            return std::nullopt;
        }
        if (words.fail())
            return std::nullopt;
    }
    // A record without an end line is refused, even when every line before it is good.
    if (!ended)
        return std::nullopt;
    return record;
}

std::vector<std::string> CheckMatchRecord(const MatchRecord& record) {
    std::vector<std::string> problems;
    auto problem = [&](int turn, const std::string& what) {
        problems.push_back(turn < 0 ? what
                                    : std::to_string(TurnBall(turn)) + "球目(" +
                                          (TurnBatter(turn) == 0 ? "先攻" : "後攻") + "): " + what);
    };
    // Only 30, 40, … 150 are accepted.
    if (record.points < 30 || record.points > 150 || record.points % 10 != 0)
        problem(-1, "ポイントが30～150の10刻みではありません");
    std::array<int, 2> remaining{record.points, record.points};
    // Each row's total starts from its handicap, and each side's remaining points from the
    // record's points.
    std::array<int, 2> totals = record.handicaps;
    for (std::size_t i = 0; i < record.balls.size(); ++i) {
        const PlayedBall& b = record.balls[i];
        // Balls must run in turn order from 0 with no gap; the first misplaced ball stops the
        // replay, since every later turn would be misaligned too.
        if (b.turn != static_cast<int>(i) || b.turn >= kMatchTurns) {
            problem(-1, std::to_string(i + 1) + "番目の球の順番が違います");
            break;
        }
        const bool chance = TurnBall(b.turn) == kMatchBalls;
        const int pitcher = 1 - TurnBatter(b.turn);
        if (const auto bad = CheckChoice(b.choice, chance, remaining[pitcher]))
            problem(b.turn, *bad);
        // The cost is spent even when the choice was refused, so later balls are judged against
        // the points the record implies were left.
        remaining[pitcher] -= b.choice.cost;
        if (b.swingTick < -1 || b.swingTick > kLastSwingTick) {
            problem(b.turn, "スイングの時刻が範囲外です");
            // A ball with a bad tick is not simulated and adds nothing to the totals.
            continue;
        }
        const int points = BallPoints(b.choice, b.swingTick, chance);
        if (points != b.points)
            problem(b.turn, "得点が" + std::to_string(b.points) + "と記録されていますが、計算では" +
                                std::to_string(points) + "です");
        // Points go to the batting row; a handicap of 5 and balls of 3 and 4 give a total of 12.
        totals[TurnBatter(b.turn)] += points;
    }
    if (record.end == PlayEnd::Finished) {
        // A finished match must hold all kMatchTurns balls.
        if (record.balls.size() != static_cast<std::size_t>(kMatchTurns))
            problem(-1, "終わった対戦の球数が20球ではありません");
        if (totals != record.totals)
            problem(-1, "合計が計算と合いません");
        // The winner rule is the one beginTurn applies live.
        const int winner = totals[0] == totals[1] ? -1 : (totals[0] > totals[1] ? 0 : 1);
        if (winner != record.winner)
            problem(-1, "勝者が計算と合いません");
    }
    return problems;
}

std::string WinnerText(const MatchRecord& record) {
    // Only a finished record names a winner; an unfinished one gives empty text.
    switch (record.end) {
        case PlayEnd::Finished:
            if (record.winner < 0)
                return "引き分けです";
            return record.names[record.winner] + "さんの勝ちです";
        case PlayEnd::Invalid:
            return "この対戦は無効になりました";
        case PlayEnd::Abandoned:
            return "相手からの応答がないため、対戦を打ち切りました";
        case PlayEnd::None:
            break;
    }
    return {};
}

bool SaveMatchRecord(const std::string& path, const MatchRecord& record) {
    // Saved whole or not at all: a failed save keeps the last record as it was.
    const std::string text = FormatMatchRecord(record);
    return core::writeFileAtomically(path, core::Bytes(text.begin(), text.end()));
}

std::optional<MatchRecord> LoadMatchRecord(const std::string& path) {
    // Opened in binary so the bytes reach the parser unchanged; a file that cannot be opened gives
    // nullopt.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMatchRecord(text.str());
}

}  // namespace zephron::network
