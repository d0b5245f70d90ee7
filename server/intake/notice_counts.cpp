/*
 * Counts the marker files that the notices panel leaves, and shows the totals on a page of its
 * own, outside the site's shared frame. CountNoticeMarkers looks in "count" for showings and in
 * "count01" to "count03" for clicks on each picture. Each folder's count is the number of plain
 * files whose names pass isMarkerName.
 */
#include "notice_counts.h"

#include <filesystem>

#include "html_page.h"

namespace zephron::server {
namespace {

// Accepts one to seven digits followed by a lowercase ".dat". "123.dat" passes; ".dat" (too
// short), "12345678.dat" (too long) and "12a.dat" do not.
bool isMarkerName(const std::string& name) {
    constexpr std::size_t kLongestNumber = 7;  // the game draws numbers below one million
    if (name.size() < 5 || name.size() > kLongestNumber + 4 || name.substr(name.size() - 4) != ".dat")
        return false;
    // Every character before the four-character suffix must be a digit.
    for (std::size_t i = 0; i + 4 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    return true;
}

long countMarkers(const std::filesystem::path& folder) {
    long count = 0;
    std::error_code ec;
    // Links are not followed: a marker is a file that was uploaded, nothing else.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // is_regular_file looks through a link to its target, so the separate is_symlink test is
        // what keeps a link to a plain file out of the count.
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && isMarkerName(it->path().filename().string()))
            ++count;
    }
    return count;
}

}  // namespace

NoticeCounts CountNoticeMarkers(const std::string& noticesFolder) {
    const std::filesystem::path root(noticesFolder);
    NoticeCounts counts;
    counts.views = countMarkers(root / "count");
    for (int i = 0; i < 3; ++i)
        counts.clicks[i] = countMarkers(root / ("count0" + std::to_string(i + 1)));
    return counts;
}

std::string NoticeCountsPageHtml(const NoticeCounts& c) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n<title>お知らせ欄の表示回数"
        "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
        "th,td{border:1px solid #999;padding:.2em .8em}td{text-align:right}</style>\n</head>\n<body>\n"
        "<h1>お知らせ欄の表示回数とクリック数</h1>\n<table>\n";
    html += "<tr><th>お知らせ欄の表示</th><td>" + std::to_string(c.views) + " 回</td></tr>\n";
    // The sum is taken from the same three values the rows show, so the total always matches them.
    long clicks = 0;
    for (int i = 0; i < 3; ++i) {
        html += "<tr><th>広告" + std::to_string(i + 1) + "のクリック</th><td>" + std::to_string(c.clicks[i]) +
                " 回</td></tr>\n";
        clicks += c.clicks[i];
    }
    html += "<tr><th>クリック合計</th><td>" + std::to_string(clicks) +
            " 回</td></tr>\n</table>\n</body>\n</html>\n";
    return html;
}

}  // namespace zephron::server
