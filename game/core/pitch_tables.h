// The speed, stop and special tables and the names and codes derived from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/pitch_record.h"

namespace zephron::core {

struct SpeedInfo {
    const char* namePart;  // UTF-8
    int kmPerHour;
    SpeedRule rule;
    BallSound sound;  // not used for the random rule, whose sound is chosen per pitch
    int frequency;    // Hz; 0 for the random rule
    char code;
};

// Row of the speed table for types 0-7 and 10-17; nullptr for anything else.
const SpeedInfo* speedInfo(int speedType);

bool isSeriousType(int speedType);

// The one-character game-record code of a speed type ('0'-'7', 'J', 'A'-'G'), or nullopt.
std::optional<char> SpeedTypeToCode(int speedType);
// The speed type of a code character, -1 for an unknown character.
int SpeedCodeToType(char code);

const char* stopNamePart(int stopCount);       // nullptr outside 0-3
const char* specialNamePart(int specialType);  // nullptr outside 0-9

// Display name of a pitch. Out-of-range fields add nothing to the name; their error
// names ("スピードエラー", "ストップエラー", "魔球エラー") are appended to `errors` when given.
std::string PitchName(const PitchRecord& pitch, std::vector<std::string>* errors = nullptr);

}  // namespace zephron::core
