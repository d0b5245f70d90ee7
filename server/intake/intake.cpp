#include "intake.h"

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
    RemoveStaleUploads(folders.uploads, kStaleUploadSeconds);
    const QueryParse parse = ParseSubmissionQuery(queryString);
    if (!parse.query)
        return refused(parse.refusal);
    const SubmissionQuery& query = *parse.query;
    // A reload of the answer page asks again for what is already registered.
    if (store.serialUsed(query.userId, query.level, query.serial))
        return refused(Refusal::SerialUsed);

    const std::string base = query.userId + "_" + query.levelText + "_" + std::to_string(query.serial);
    const std::string replayName = base + ".RPY";
    const std::string summaryName = base + ".DAT";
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
    const StoreResult stored = store.add(
        *check.submission, [&folders](int level, const std::vector<RankedEntry>& best, int entries) {
            return ReplacePage(folders.pages, RankingPageName(level), RankingPageHtml(level, best, entries));
        });
    if (stored.outcome != StoreOutcome::Added)
        return refused(storeRefusal(stored.outcome));

    IntakeAnswer answer;
    answer.rank = stored.rank;
    answer.html = AcceptedPageHtml(query.level, check.submission->score, stored.rank, stored.entries);
    return answer;
}

bool RegenerateAllPages(const std::string& pagesFolder, RankingStore& store) {
    bool ok = true;
    for (int level = 1; level <= 10; ++level) {
        int entries = 0;
        const auto best = store.best(level, kPublishedRows, &entries);
        ok = ReplacePage(pagesFolder, RankingPageName(level), RankingPageHtml(level, best, entries)) && ok;
    }
    return ok;
}

}  // namespace zephron::server
