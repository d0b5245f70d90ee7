/*
 * Builds the report for one replay record: the player name in UTF-8, the level when its code is
 * valid, the stored final score and the failure text of ReplayCheckFailure. When the fields pass,
 * even if the sum does not, the ten balls are recomputed and listed with their total.
 */
#include "core/replay_check.h"

#include "core/sjis.h"

namespace zephron::core {
namespace {

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

}  // namespace

ReplayReport CheckReplayRecord(const std::string& name, const ReplayRecord& record) {
    ReplayReport report;
    report.file = name;
    // trimRight strips the blank and NUL padding of the fixed 10-byte name.
    report.player = trimRight(sjis::toUtf8(record.playerName));
    const int level = LevelFromCode(record.levelCode);
    if (level >= 0)
        report.level = level;
    report.finalScore = record.finalScore;
    report.failure = ReplayCheckFailure(record);
    report.valid = report.failure.empty();

    // The balls can be recomputed whenever the field tests pass, even if the sum differs.
    const bool fieldsOk = report.valid || report.failure.rfind("final score", 0) == 0;
    // The prefix test relies on the wording ReplayCheckFailure gives a sum mismatch; changing that
    // text there would stop the balls being listed here.
    if (fieldsOk) {
        const auto balls = RecomputeBalls(record);
        std::vector<int> points;
        int total = 0;
        for (int i = 1; i <= 10; ++i) {
            points.push_back(balls[i].points);
            total += balls[i].points;
        }
        report.balls = points;
        report.total = total;
    }
    return report;
}

}  // namespace zephron::core
