// The re-check of one submission: the replay as the replay checking tool sees it (its balls
// recompute to its score), its level and user stamp against the query, and the summary line
// against both.
#pragma once

#include <optional>
#include <string_view>

#include "core/replay_record.h"

#include "ranking_store.h"
#include "refusal.h"
#include "submission_query.h"

namespace zephron::server {

struct SubmissionCheck {
    std::optional<RankingSubmission> submission;
    Refusal refusal = Refusal::None;
};

SubmissionCheck CheckSubmission(const SubmissionQuery& query, std::string_view replayBytes,
                                std::string_view summaryBytes);

// What makes two uploads the same game: everything the player did and the stamp, but not the
// name field or the unused element 0 of the per-ball arrays, which an edit could change freely.
core::Bytes GameKeyOf(const core::ReplayRecord& record);

}  // namespace zephron::server
