/*
 * Renders a level's ranking a page at a time. LevelPageCount gives how many pages the level's
 * entries fill, pager turns that into navigation links, and LevelPageHtml writes the count, the
 * pager above and below the table, and one row per game linking to its player and its game. Names
 * and messages are escaped; numbers and dates go in as they are.
 */
#include "level_page.h"

#include "html_page.h"
#include "page_frame.h"
#include "page_names.h"
#include "summary_line.h"

namespace zephron::server {
namespace {

// Links to the pages around the one being read, the first and the last; a level of ten
// thousand games does not need a hundred links.
std::string pager(int level, int page, int pages) {
    // With a single page there is nothing to move to, so no navigation is written at all.
    if (pages <= 1)
        return {};
    std::string html = "<nav class=\"pages\">";
    const auto link = [level](int p, const std::string& label) {
        return "<a href=\"" + LevelPageName(level, p) + "\">" + label + "</a>";
    };
    // At the first or last page the label stays as a plain span, so the bar keeps its shape.
    html += page > 1 ? link(page - 1, "« 前の100件") : "<span>« 前の100件</span>";
    int shown = 0;
    // Shows the first page, the last, and two either side of the current one. With 10 pages and
    // page 5 this gives 1, 3, 4, 5, 6, 7, 10.
    for (int p = 1; p <= pages; ++p) {
        if (p != 1 && p != pages && (p < page - 2 || p > page + 2))
            continue;
        // `shown` is the last number written, so a gap of more than one gets an ellipsis: "1 … 3"
        // and "7 … 10" above. It starts at 0, so page 1 never gets one in front.
        if (p > shown + 1)
            html += "<span>…</span>";
        html += p == page ? "<strong>" + std::to_string(p) + "</strong>" : link(p, std::to_string(p));
        shown = p;
    }
    html += page < pages ? link(page + 1, "次の100件 »") : "<span>次の100件 »</span>";
    return html + "</nav>\n";
}

}  // namespace

int LevelPageCount(int entries) {
    // Ceiling division. At a hundred rows a page, 250 entries give (250 + 99) / 100 = 3. Zero or
    // fewer give 1, so an empty level still has a page.
    return entries <= 0 ? 1 : (entries + kRowsPerPage - 1) / kRowsPerPage;
}

std::string LevelPageHtml(int level, int page, const std::vector<RankedEntry>& rows, int entries) {
    std::string html = PageStart("レベル" + std::to_string(level) + " ランキング") + LevelLinks(level);
    html += "<p class=\"count\">登録数 " + std::to_string(entries) + " 件";
    // The place range is shown only when the level holds more games than this page. At a hundred
    // rows a page, page 3 with 42 rows gives "201～242".
    if (!rows.empty() && entries > static_cast<int>(rows.size())) {
        const int first = (page - 1) * kRowsPerPage + 1;
        html += "（" + std::to_string(first) + "～" +
                std::to_string(first + static_cast<int>(rows.size()) - 1) + "件目）";
    }
    html += "</p>\n";
    // An empty level gets its message and no pager or table.
    if (rows.empty()) {
        html += "<p class=\"empty\">まだ登録がありません。</p>\n";
        return html + PageEnd();
    }
    // Built once, then written both above and below the table.
    const std::string pages = pager(level, page, LevelPageCount(entries));
    html += pages;
    html +=
        "<table>\n<tr><th class=\"n\">順位</th><th>名前・一言</th><th "
        "class=\"n\">得点</th><th>記録日</th></tr>\n";
    for (const RankedEntry& e : rows) {
        // An empty name gets the placeholder text; any other name is escaped.
        const std::string name = e.name.empty() ? "（名前なし）" : HtmlEscaped(e.name);
        html += "<tr><td class=\"n\">" + std::to_string(e.rank) + "位</td><td class=\"name\"><a href=\"" +
                PlayerPageName(e.playerKey) + "\">" + name + "</a>";
        if (!e.message.empty())
            html += "<span class=\"msg\">" + HtmlEscaped(e.message) + "</span>";
        // The score is the link to the game's own page.
        html += "</td><td class=\"n\"><a href=\"" + GamePageName(e.id) + "\">" + std::to_string(e.score) +
                "点</a></td><td class=\"d\">" + DateTextOfDayNumber(e.gameDate) + "</td></tr>\n";
    }
    html += "</table>\n" + pages;
    return html + PageEnd();
}

}  // namespace zephron::server
