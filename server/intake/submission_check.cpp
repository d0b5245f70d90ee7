/*
 * Turns one upload into a RankingSubmission or a Refusal. CheckSubmission works in a fixed order:
 * first the replay size, then the summary line and its agreement with the query, then the replay's
 * own check, its level and its author stamp, and last the summary's score and date against the
 * replay. The first step that fails decides the refusal, and submission is set only when every
 * step passes, with refusal left at None. GameKeyOf blanks the fields that an edit could change
 * freely and re-encodes the rest, giving the bytes that decide whether two uploads are the same
 * game.
 */
#include "submission_check.h"

#include "core/replay_check.h"
#include "core/replay_record.h"
#include "core/sjis.h"
#include "core/user_stamp.h"
#include "summary_line.h"

namespace zephron::server {
namespace {

Refusal replayRefusal(const core::ReplayReport& report) {
    if (report.valid)
        return Refusal::None;
    // The check recomputes the balls whenever every field is in range: then only the sum failed.
    return report.total ? Refusal::ScoreMismatch : Refusal::ReplayInvalid;
}

}  // namespace

core::Bytes GameKeyOf(const core::ReplayRecord& record) {
    // Only the copy is changed, never the caller's record. The blanked fields get fixed values, so
    // two uploads that differ only there encode to the same bytes.
    core::ReplayRecord key = record;
    key.playerName = std::string(10, ' ');
    key.speedCode[0] = key.stopCode[0] = key.specialCode[0] = 0;
    for (auto& steps : key.randomStep)
        steps[0] = 0;
    key.swingMark[0] = 0;
    return core::EncodeReplayRecord(key);
}

SubmissionCheck CheckSubmission(const SubmissionQuery& query, std::string_view replayBytes,
                                std::string_view summaryBytes) {
    SubmissionCheck result;
    // Each refusal returns a copy of result with submission still empty, so a caller need only
    // test submission.
    const auto refuse = [&result](Refusal why) {
        result.refusal = why;
        return result;
    };
    if (replayBytes.size() != core::kReplayRecordSize)
        return refuse(Refusal::ReplaySize);
    const SummaryParse summary = ParseSummaryLine(summaryBytes);
    if (!summary.line)
        return refuse(summary.refusal);
    const SummaryLine& line = *summary.line;
    // The query's levelText is the canonical text of its level, so the summary's level field must
    // match it exactly: "10" passes, but "010" does not.
    if (line.userId != query.userId || line.levelText != query.levelText || line.serial != query.serial)
        return refuse(Refusal::SummaryDisagrees);

    const auto* data = reinterpret_cast<const std::uint8_t*>(replayBytes.data());
    const core::ReplayRecord record = core::DecodeReplayRecord(data, replayBytes.size());
    const core::ReplayReport report = core::CheckReplayRecord("", record);
    if (const Refusal why = replayRefusal(report); why != Refusal::None)
        return refuse(why);
    if (record.levelCode != core::LevelCodeFor(query.level))
        return refuse(Refusal::LevelMismatch);
    // The stamp is recomputed from the query's user id and the replay's own score and date, so a
    // replay sent under another user id fails here.
    if (record.authorStamp != core::UserStamp(query.userId, record.finalScore, record.gameDate))
        return refuse(Refusal::StampMismatch);
    // This comparison runs only after the replay passed its check, so the summary is held to
    // values already known to be consistent.
    if (line.score != record.finalScore || line.gameDate != record.gameDate)
        return refuse(Refusal::SummaryDisagrees);

    RankingSubmission s;
    s.userId = query.userId;
    s.level = query.level;
    s.serial = query.serial;
    s.score = record.finalScore;
    s.name = core::sjis::toUtf8(line.nameSjis);
    s.message = core::sjis::toUtf8(line.messageSjis);
    s.gameDate = record.gameDate;
    // The uploaded bytes are stored as they came, not the re-encoded record.
    s.replay.assign(data, data + replayBytes.size());
    s.gameKey = GameKeyOf(record);
    result.submission = std::move(s);
    return result;
}

}  // namespace zephron::server
