// The checks of the match dialogs and the match board, apart from the windows that show them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "network/model/ipv4_address.h"

namespace zephron::network {

// "追加" in the opponent dialog: the checks in their order. On success `address` is set and
// `paddedBoxes` holds each box rewritten in its 3-character padded form.
struct NewOpponentCheck {
    std::optional<core::Message> error;
    int badBox = -1;  // the address box at fault (0-3), -1 for the name or the whole address
    std::optional<Ipv4> address;
    std::array<std::string, 4> paddedBoxes;
};
NewOpponentCheck CheckNewOpponent(const std::string& nameUtf8, const std::array<std::string, 4>& boxes,
                                  const std::vector<std::string>& localAddresses,
                                  const std::vector<std::string>& knownRows);

// Leaving a handicap box of the conditions dialog.
struct HandicapCheck {
    std::optional<core::Message> error;
    bool resetToZero = false;  // a non-number becomes "0"
};
HandicapCheck CheckHandicapText(const std::string& text);

constexpr int kMaxHandicap = 1000;
// The pitching points the conditions dialog offers: 30 to 150 in steps of 10.
std::vector<int> PitchingPointChoices();

inline constexpr const char* kBatsFirst = "先攻";
inline constexpr const char* kBatsSecond = "後攻";
// The order that a received "taisem" payload names: anything but "先攻" counts as "後攻".
bool NamesBatsFirst(const std::string& order);

// What the requesting side decides in frmTaisenJoken2.
struct MatchConditions {
    bool requesterBatsFirst = true;
    int requesterHandicap = 0;
    int requestedHandicap = 0;
    int points = 30;
    std::string message;
};

// The match board frmTaisen: row 0 (blue) bats first, row 1 (red) second.
struct BoardRow {
    std::string name;
    int points = 0;
    int handicap = 0;
    std::array<std::optional<int>, 10> cells{};
    int total = 0;
};
struct MatchBoard {
    std::array<BoardRow, 2> rows;
};
struct BoardSide {
    std::string name;
    int handicap = 0;
};
// Fills the board: the own side's row by its batting order, ball cells empty, totals computed.
MatchBoard FillBoard(const BoardSide& own, bool ownBatsFirst, const BoardSide& opponent, int points);
// Each row's total: its handicap plus the ball cells that hold a number.
void ComputeTotals(MatchBoard& board);

}  // namespace zephron::network
