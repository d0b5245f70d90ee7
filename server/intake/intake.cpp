#include "intake.h"

#include <ctime>

#include "core/replay_record.h"
#include "html_page.h"
#include "server_files.h"
#include "submission_check.h"
#include "submission_query.h"
#include "summary_line.h"

namespace zephron::server {
namespace {

// The game opens the browser right after its two uploads; an hour is far beyond any slow line.
constexpr int kStaleUploadSeconds = 3600;
// A resident intake looks for stale halves once a minute, not at every call.
constexpr std::time_t kSweepEverySeconds = 60;

void sweepStaleUploads(const IntakeFolders& folders) {
    const std::time_t now = std::time(nullptr);
    if (folders.lastSweep) {
        if (now - *folders.lastSweep < kSweepEverySeconds)
            return;
        *folders.lastSweep = now;
    }
    RemoveStaleUploads(folders.uploads, kStaleUploadSeconds);
}

IntakeAnswer refused(Refusal why) {
    IntakeAnswer answer;
    answer.refusal = why;
    answer.status = RefusalStatus(why);
    answer.html = RefusedPageHtml(why);
    return answer;
}

Refusal storeRefusal(StoreOutcome outcome) {
    switch (outcome) {
        case StoreOutcome::Added:
            return Refusal::None;
        case StoreOutcome::SerialUsed:
            return Refusal::SerialUsed;
        case StoreOutcome::SameGame:
            return Refusal::SameGame;
        case StoreOutcome::Unavailable:
            break;
    }
    return Refusal::Unavailable;
}

}  // namespace

IntakeAnswer RunIntake(const IntakeFolders& folders, RankingStore& store, std::string_view queryString) {
    sweepStaleUploads(folders);
    const QueryParse parse = ParseSubmissionQuery(queryString);
    if (!parse.query)
        return refused(parse.refusal);
    const SubmissionQuery& query = *parse.query;
    const std::string base = query.userId + "_" + query.levelText + "_" + std::to_string(query.serial);
    const std::string replayName = base + ".RPY";
    const std::string summaryName = base + ".DAT";

    if (const std::optional<Standing> earlier = store.standing(query.userId, query.level, query.serial)) {
        // Files under a registered serial are another game sent with it: refused, and removed
        // now rather than left for the sweep.
        if (UploadPresent(folders.uploads, replayName) || UploadPresent(folders.uploads, summaryName)) {
            RemoveUpload(folders.uploads, replayName);
            RemoveUpload(folders.uploads, summaryName);
            return refused(Refusal::SerialUsed);
        }
        // No files: the answer page reloaded, or the browser asked twice. Same game, same answer.
        IntakeAnswer answer;
        answer.rank = earlier->rank;
        answer.registeredBefore = true;
        answer.html =
            AcceptedPageHtml(query.level, earlier->score, earlier->rank, earlier->entries, earlier->id, true);
        return answer;
    }

    std::string replay, summary;
    const UploadRead replayRead = ReadUpload(folders.uploads, replayName, core::kReplayRecordSize, replay);
    const UploadRead summaryRead = ReadUpload(folders.uploads, summaryName, kLongestSummaryFile, summary);
    if (replayRead == UploadRead::Missing || summaryRead == UploadRead::Missing)
        return refused(Refusal::FilesMissing);
    // From here the uploads have been looked at: they go, whatever the answer.
    RemoveUpload(folders.uploads, replayName);
    RemoveUpload(folders.uploads, summaryName);
    if (replayRead == UploadRead::TooLarge)
        return refused(Refusal::ReplaySize);
    if (summaryRead == UploadRead::TooLarge)
        return refused(Refusal::SummaryFormat);

    const SubmissionCheck check = CheckSubmission(query, replay, summary);
    if (!check.submission)
        return refused(check.refusal);
    const StoreResult stored = store.add(*check.submission);
    if (stored.outcome != StoreOutcome::Added)
        return refused(storeRefusal(stored.outcome));

    IntakeAnswer answer;
    answer.rank = stored.rank;
    answer.html =
        AcceptedPageHtml(query.level, check.submission->score, stored.rank, stored.entries, stored.id);
    return answer;
}

}  // namespace zephron::server
