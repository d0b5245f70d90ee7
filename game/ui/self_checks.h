// The two self-checks of the pitch builders that the training dialog carries: run headless
// on the game engine, they report what the rules give, one line per finding, "all ok" last.
#pragma once

#include <string>
#include <vector>

namespace zephron::ui {

// Every speed type 0-7 and 10-17, stop count 0-2 and special type 0-8 must pass through the
// home-run band (above 8374, below 8455); random speeds (5, 15) are exempt.
// Findings read "Homerun Error:m:s:k".
std::vector<std::string> HomeRunWindowCheck();

// Throws every kind of the same range with four zero random steps; findings are the
// messages the pitch model shows.
std::vector<std::string> PitchKindCheck();

}  // namespace zephron::ui
