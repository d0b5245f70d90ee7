// Grades of the personal results: S to E per level from the figures shown in its row, SS to E
// overall from the sum of the level grades, and the comment that says what the next grade needs.
#pragma once

#include <string>

namespace zephron::records {

enum class Grade { None, E, D, C, B, A, S, SS };

// "Ｓ" … "Ｅ", "ＳＳ", and "－" for a level without completed games.
std::string GradeText(Grade grade);
// Evaluation points of a level grade: S 5, A 4, B 3, C 2, D 1, anything else 0.
int GradePoints(Grade grade);

// A level's figures as its row shows them (decimals kept as scaled whole numbers, so that the
// comparisons match the shown text exactly).
struct LevelFigures {
    int averageScore = 0;       // A
    int battingAverage = 0;     // B, hits per 1000 balls
    int homeRunsX100 = 0;       // H, home runs per game × 100
    int missesX100 = 0;         // M, misses per game × 100
    int chancePointsX10 = 0;    // C, tenth-ball points per game × 10
    double gamesCompleted = 0;  // G
    int playRateX10 = 0;        // P, per cent × 10
};

struct Evaluation {
    Grade grade = Grade::None;
    std::string comment;  // lines separated by CR LF
};

// The grade of `level` (1-10) and its comment.
Evaluation EvaluateLevel(int level, const LevelFigures& figures);
// The overall grade from the sum of the level grade points (0-50) and comment 0.
Evaluation EvaluateOverall(int gradePointSum);

// The phrase a player earns with grade S on `level` (1-10), and for overall S and SS.
const std::string& LevelPhrase(int level);
const std::string& OverallSPhrase();
const std::string& OverallSSPhrase();

// `scaled` ÷ `scale` (1, 10 or 100) as plain decimal text without trailing zeros: 1253/100
// → "12.53", 950/10 → "95", -5/10 → "-0.5".
std::string DecimalText(long long scaled, int scale);
// A whole count kept in a double, as plain decimal text.
std::string CountText(double count);

}  // namespace zephron::records
