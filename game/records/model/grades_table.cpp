/*
 * Turns the ten stored level totals into the cell texts, grades, comments and chart data of the
 * personal results table. BuildGradeTable walks levels 1-10. A level without a completed game gets
 * a dashed row and stays ungraded. A played level goes through FiguresOf, EvaluateLevel and
 * filledRow, and its totals are merged into one combined record for row 0. Scaled figures stay
 * integers (X10, X100) and go to DecimalText with their scale.
 */
#include "records/model/grades_table.h"

#include <algorithm>
#include <cmath>

namespace zephron::records {
namespace {

bool hasCompletedGames(const PersonalLevelRecord& t) {
    return t.gamesCompleted >= 1;
}

// Hundredths of a count per completed game: 3 strong hits over 2 games give 3 / 2 * 100 = 150.
int perGameX100(double count, double games) {
    return RoundHalfUp(count / games * 100);
}

// Nothing here divides by the game count. A level started but never finished still shows its start
// count and a play rate of 0.
GradeRow placeholderRow(const PersonalLevelRecord& t) {
    GradeRow row;
    const bool started = t.gamesStarted != 0;
    row.started = started ? CountText(t.gamesStarted) : "------";
    row.playRate = started ? "0" : "-----";
    row.completed = "------";
    row.best = row.worst = row.batting = row.average = "----";
    row.chance = row.homeRuns = row.strongHits = row.hits = row.weakHits = row.misses = "-----";
    row.grade = GradeText(Grade::None);
    return row;
}

GradeRow filledRow(const PersonalLevelRecord& t, const LevelFigures& f, Grade grade) {
    GradeRow row;
    const double games = t.gamesCompleted;
    row.started = CountText(t.gamesStarted);
    row.completed = CountText(games);
    // Completed games without a started one only come from a damaged file: no rate to show.
    row.playRate = t.gamesStarted > 0 ? DecimalText(f.playRateX10, 10) : "-----";
    row.best = std::to_string(t.bestScore);
    row.worst = std::to_string(t.worstScore);
    row.batting = DecimalText(f.battingAverage, 1);
    row.average = DecimalText(f.averageScore, 1);
    row.chance = DecimalText(f.chancePointsX10, 10);
    row.homeRuns = DecimalText(f.homeRunsX100, 100);
    row.strongHits = DecimalText(perGameX100(t.strongHits, games), 100);
    row.hits = DecimalText(perGameX100(t.hits, games), 100);
    row.weakHits = DecimalText(perGameX100(t.weakHits, games), 100);
    row.misses = DecimalText(f.missesX100, 100);
    row.grade = GradeText(grade);
    return row;
}

}  // namespace

// floor(x + 0.5) rounds halves upward, negatives included: 2.5 gives 3 and -2.5 gives -2. NaN, as
// from 0 / 0, gives 0, and an infinity clamps to an end of the 16-bit range.
int RoundHalfUp(double x) {
    if (std::isnan(x))
        return 0;
    return static_cast<int>(std::clamp(std::floor(x + 0.5), -32768.0, 32767.0));
}

LevelFigures FiguresOf(const PersonalLevelRecord& t) {
    const double games = t.gamesCompleted;
    LevelFigures f;
    f.gamesCompleted = games;
    f.averageScore = RoundHalfUp(t.totalScore / games);
    // Balls of any hit class per ball thrown, in thousandths, counting ten balls a game: 14 such
    // balls in 2 games give 14 * 1000 / 20 = 700.
    f.battingAverage = RoundHalfUp((t.homeRuns + t.strongHits + t.hits) * 1000 / (games * 10));
    f.homeRunsX100 = perGameX100(t.homeRuns, games);
    f.missesX100 = perGameX100(t.misses, games);
    f.chancePointsX10 = RoundHalfUp(t.chancePoints / games * 10);
    // Completed over started games in tenths of a percent: 3 of 4 gives 750, that is 75.0%. With
    // no started game it stays 0 rather than dividing by zero.
    f.playRateX10 = t.gamesStarted > 0 ? RoundHalfUp(games / t.gamesStarted * 1000) : 0;
    return f;
}

GradeTable BuildGradeTable(const PersonalLevels& levels) {
    GradeTable table;
    // Its default best of -999 and worst of 9999 give way to the first merged level under max and
    // min.
    PersonalLevelRecord all;
    bool anyCompleted = false;
    for (int level = 1; level <= kPersonalLevels; ++level) {
        const PersonalLevelRecord& t = levels[level];
        if (!hasCompletedGames(t)) {
            table.rows[level] = placeholderRow(t);
            continue;
        }
        const LevelFigures f = FiguresOf(t);
        const Evaluation e = EvaluateLevel(level, f);
        table.rows[level] = filledRow(t, f, e.grade);
        table.comments[level] = e.comment;
        table.grades[level] = e.grade;
        table.chart[level] = {e.grade, GradePoints(e.grade), f.averageScore};
        // Row 0's grade comes from this sum of level grade points, not from the combined figures.
        table.gradePointSum += GradePoints(e.grade);

        anyCompleted = true;
        all.gamesStarted += t.gamesStarted;
        all.gamesCompleted += t.gamesCompleted;
        all.totalScore += t.totalScore;
        all.chancePoints += t.chancePoints;
        all.homeRuns += t.homeRuns;
        all.strongHits += t.strongHits;
        all.hits += t.hits;
        all.weakHits += t.weakHits;
        all.misses += t.misses;
        all.bestScore = std::max(all.bestScore, t.bestScore);
        all.worstScore = std::min(all.worstScore, t.worstScore);
    }
    // Row 0 counts only levels with completed games; without any it shows placeholders and
    // no overall comment.
    if (!anyCompleted) {
        table.rows[0] = placeholderRow(all);
        return table;
    }
    const Evaluation overall = EvaluateOverall(table.gradePointSum);
    table.rows[0] = filledRow(all, FiguresOf(all), overall.grade);
    table.comments[0] = overall.comment;
    table.grades[0] = overall.grade;
    return table;
}

}  // namespace zephron::records
