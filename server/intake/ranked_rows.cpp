/*
 * Numbers the rows in place: a row that ties the row above copies its rank, otherwise it takes its
 * position. Scores 90, 90, 80 get ranks 1, 1, 3.
 */
#include "ranked_rows.h"

namespace zephron::server {

void AssignSharedRanks(std::vector<RankedEntry>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].rank =
            i > 0 && rows[i].score == rows[i - 1].score ? rows[i - 1].rank : static_cast<int>(i) + 1;
}

}  // namespace zephron::server
