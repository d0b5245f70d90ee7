/*
 * Checks the text of the match dialogs and builds the match board. CheckNewOpponent runs its
 * checks in a fixed order and stops at the first failure, reporting one message and, for a box
 * fault, the box at fault. The handicap check and the board helpers hold no state. FillBoard
 * leaves every ball cell empty and relies on ComputeTotals for each row's total.
 */
#include "network/model/match_rules.h"

#include <algorithm>

#include "network/model/match_texts.h"

namespace zephron::network {
namespace {

// Strips only spaces and tabs at both ends; other whitespace stays and then fails the digit check
// in readNumber.
std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

// A whole number with an optional sign, surrounding spaces allowed; nullopt for anything else.
std::optional<long> readNumber(const std::string& text) {
    std::string t = trim(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    // At most nine digits keeps stol within the range of any long, so "1234567890" is refused here
    // rather than converted; "+12" gives 12, and "- 5" fails on its inner space.
    if (t.empty() || t.size() > 9 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long v = std::stol(t);
    return negative ? -v : v;
}

}  // namespace

NewOpponentCheck CheckNewOpponent(const std::string& nameUtf8, const std::array<std::string, 4>& boxes,
                                  const std::vector<std::string>& localAddresses,
                                  const std::vector<std::string>& knownRows) {
    NewOpponentCheck check;
    if (trim(nameUtf8).empty()) {
        check.error = NameErrorBox();
        return check;
    }
    Ipv4 address;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto n = readNumber(boxes[i]);
        if (!n) {
            check.error = AddressNotNumberBox();
            check.badBox = static_cast<int>(i);
            return check;
        }
        if (*n < 0 || *n > 255) {
            check.error = AddressRangeBox();
            check.badBox = static_cast<int>(i);
            return check;
        }
        address.octets[i] = static_cast<std::uint8_t>(*n);
        // Rewrites the number without leading zeros or a plus sign and pads it to three
        // characters, so box text "007" becomes "7  "; boxes before a failing one have already
        // been rewritten.
        std::string padded = std::to_string(*n);
        padded.resize(3, ' ');
        check.paddedBoxes[i] = padded;
    }
    const std::string dotted = address.dotted();
    if (std::find(localAddresses.begin(), localAddresses.end(), dotted) != localAddresses.end()) {
        check.error = OwnAddressBox();
        return check;
    }
    const std::string padded = address.padded();
    for (const std::string& row : knownRows) {
        // A known row counts as the same address when it begins with the padded address form.
        if (row.compare(0, kAddressFieldLength, padded) == 0) {
            check.error = DuplicateAddressBox();
            return check;
        }
    }
    check.address = address;
    return check;
}

HandicapCheck CheckHandicapText(const std::string& text) {
    HandicapCheck check;
    const auto n = readNumber(text);
    if (!n) {
        check.error = HandicapNotNumberBox();
        // A non-number asks the dialog to reset the box to zero, while an out-of-range number only
        // gets the message and keeps its text.
        check.resetToZero = true;
    } else if (*n < 0 || *n > kMaxHandicap) {
        check.error = HandicapRangeBox();
    }
    return check;
}

std::vector<int> PitchingPointChoices() {
    std::vector<int> out;
    for (int p = 30; p <= 150; p += 10)
        out.push_back(p);
    return out;
}

bool NamesBatsFirst(const std::string& order) {
    return order == kBatsFirst;
}

MatchBoard FillBoard(const BoardSide& own, bool ownBatsFirst, const BoardSide& opponent, int points) {
    MatchBoard board;
    // For example, ownBatsFirst false puts the own side in row 1 and the opponent in row 0.
    BoardRow& ownRow = board.rows[ownBatsFirst ? 0 : 1];
    BoardRow& otherRow = board.rows[ownBatsFirst ? 1 : 0];
    ownRow.name = own.name;
    ownRow.handicap = own.handicap;
    otherRow.name = opponent.name;
    otherRow.handicap = opponent.handicap;
    for (BoardRow& row : board.rows)
        row.points = points;
    // The cells start empty, so each total here equals the row's handicap.
    ComputeTotals(board);
    return board;
}

void ComputeTotals(MatchBoard& board) {
    for (BoardRow& row : board.rows) {
        row.total = row.handicap;
        for (const auto& cell : row.cells) {
            if (cell)
                row.total += *cell;
        }
    }
}

}  // namespace zephron::network
