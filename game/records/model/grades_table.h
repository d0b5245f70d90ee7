// The rows of the personal results window: row 0 for all levels together, rows 1-10 for the
// levels, every cell as the text it shows, with the grades, comments and the data of a small
// chart of the level grades.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "records/model/grades.h"
#include "records/model/personal_record.h"

namespace zephron::records {

// The cells of one row, in the order of the window's columns.
struct GradeRow {
    std::string started;     // ｹﾞｰﾑし始めた回数
    std::string completed;   // 最後までｹﾞｰﾑした回数
    std::string playRate;    // ﾌﾟﾚｲ率(%)
    std::string best;        // 最高
    std::string worst;       // 最低
    std::string batting;     // 打率
    std::string average;     // 得点 (１ゲーム平均)
    std::string chance;      // チ得点
    std::string homeRuns;    // 本塁打
    std::string strongHits;  // 強打
    std::string hits;        // ヒット
    std::string weakHits;    // ヘボピー
    std::string misses;      // 空振り
    std::string grade;       // 評価
};

// One bar of the chart: a level's grade and average score (none without completed games).
struct GradeChartBar {
    Grade grade = Grade::None;
    int gradePoints = 0;
    std::optional<int> averageScore;
};

struct GradeTable {
    std::array<GradeRow, 11> rows;          // 0 総, 1-10 the levels
    std::array<std::string, 11> comments;   // 0 overall, 1-10 the levels; empty when not graded
    std::array<Grade, 11> grades{};         // 0 overall
    std::array<GradeChartBar, 11> chart{};  // index 1-10
    int gradePointSum = 0;
};

// R(x): the largest integer not above x + 0.5, held in 16 bits (clamped).
int RoundHalfUp(double x);

// The figures a row shows, as the grading reads them. Needs at least one completed game.
LevelFigures FiguresOf(const PersonalLevelRecord& totals);

// Fills every row, grade and comment from the ten levels of a record file.
GradeTable BuildGradeTable(const PersonalLevels& levels);

}  // namespace zephron::records
