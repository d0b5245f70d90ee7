// The ranking merge: the entries of several ranking files (".rnk" or ".rk2") merged into a base
// file, level by level, with their replay records.
#pragma once

#include <string>
#include <vector>

#include "core/ports.h"
#include "players/model/ranking_file.h"

namespace zephron::players {

// The replay record of each entry of a base file that the merge had to create.
core::ReplayRecord MergePlaceholderReplay();
// A base file the merge creates: 100 empty entries and 100 placeholder replay records.
core::Bytes NewMergeBaseBytes();

// Puts each entry of `source`, in index order, into the ten entries of its level in `base`:
// above the first entry with a lower score; on equal scores above an entry with a later date;
// an entry equal in score, date and name goes in only if the user says so; no place, no entry.
void MergeRankingTable(RankingTable& base, const RankingTable& source, core::Prompter& prompter);

// The whole merge: reads the base (a missing one starts as a new base) and every listed file,
// merges them in list order and writes the base. A file that cannot be read or written is
// reported and nothing is written. True when the base was written.
bool MergeRankingFiles(const std::string& basePath, const std::vector<std::string>& files,
                       core::Prompter& prompter);

}  // namespace zephron::players
