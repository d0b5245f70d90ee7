// The numbered records of the settings file "ZEPHRON.INI": record k holds setting k.
#pragma once

namespace zephron::core::setting {

constexpr int RankingPath = 1;         // text: path of the ranking file
constexpr int PlayerCode = 2;          // decimal text: the current player's code; "0" looks up code 1
constexpr int BallSize = 3;            // digit 1-5
constexpr int BallColour = 4;          // digit 1-3
constexpr int Level6 = 5;              // "1" when level 6 is playable
constexpr int PennantPath = 6;         // text: path of the pennant file
constexpr int Level7 = 7;              // "1" when level 7 is playable
constexpr int PlayerFilePath = 8;      // text: path of the player file
constexpr int AllTimeRankingPath = 9;  // text: path of the all-time ranking file
constexpr int Level8 = 10;             // "1" when level 8 is playable
constexpr int FirstRestart = 11;       // 11-20: the binary restart rows of levels 1-10
constexpr int LastRestart = 20;
constexpr int Comment = 21;        // "1": comment balloon on
constexpr int ReplayPath = 22;     // text: path of the replay file
constexpr int UserId = 23;         // 6 characters
constexpr int Background = 24;     // digit 1-3
constexpr int SkipNotices = 25;    // "1": do not show the notices at start-up
constexpr int PitcherPath = 26;    // text: path of the pitcher file
constexpr int Version = 27;        // version text of the program that last ran
constexpr int RecordResults = 28;  // "1": keep personal results
constexpr int Level9 = 29;         // "1" when level 9 is playable
constexpr int AcceptMatches = 30;  // "1": accept match requests
constexpr int Sound = 31;          // "1": sound on
constexpr int Level10 = 32;        // "1" when level 10 is playable
constexpr int LotteryLeft = 33;    // decimal text: left edge of the level lottery window (twips)
constexpr int LotteryTop = 34;     // decimal text: top edge of the level lottery window (twips)
constexpr int PanicMode = 35;      // "1": panic mode on

constexpr int Count = 35;

constexpr bool IsRestartKey(int key) {
    return key >= FirstRestart && key <= LastRestart;
}
constexpr bool IsTextKey(int key) {
    return key >= 1 && key <= Count && !IsRestartKey(key);
}

}  // namespace zephron::core::setting
