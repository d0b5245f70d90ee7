// The ranking entry of the game being played: each ball's codes and points.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zephron::core {

struct RankingEntry {
    std::int16_t score = -999;  // -999 marks an empty entry
    std::string entryName;      // UTF-8
    std::array<char, 11> speedCode{};
    std::array<char, 11> stopCode{};
    std::array<char, 11> specialCode{};
    std::array<std::int16_t, 11> points{};
    std::string recordDate;

    bool operator==(const RankingEntry&) const = default;
};

}  // namespace zephron::core
