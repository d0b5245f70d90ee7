// The notices panel leaves one empty marker file per showing in "/kougif/count/" and one per
// click on picture n in "/kougif/count0n/"; the advertiser's page counts them.
#pragma once

#include <array>
#include <string>

namespace zephron::server {

struct NoticeCounts {
    long views = 0;
    std::array<long, 3> clicks{};  // pictures 1-3
};

// Counts the plain files named like a marker ("<digits>.dat") in each folder under `noticesFolder`;
// a missing folder counts zero.
NoticeCounts CountNoticeMarkers(const std::string& noticesFolder);
std::string NoticeCountsPageHtml(const NoticeCounts& counts);

}  // namespace zephron::server
