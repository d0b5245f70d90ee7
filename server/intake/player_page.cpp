/*
 * Builds one player's page from the rows the store gives: a heading named after the player, the
 * level links, a count of the rows and, when there are rows, a table with one line per game. Each
 * line links to its level's page and to the game's own page. Rows are shown in the order given.
 */
#include "player_page.h"

#include <algorithm>

#include "html_page.h"
#include "page_frame.h"
#include "page_names.h"
#include "summary_line.h"

namespace zephron::server {

std::string PlayerPageHtml(const std::vector<RankedEntry>& games) {
    // The player is called by the name of their latest game: names may change from game to game.
    const auto latest = std::max_element(
        games.begin(), games.end(), [](const RankedEntry& a, const RankedEntry& b) { return a.id < b.id; });
    // With no games, or when the game with the highest id has no name, the heading uses the same
    // placeholder as nameless rows below.
    const std::string name = latest == games.end() || latest->name.empty() ? "（名前なし）" : latest->name;
    std::string html = PageStart(name + " の記録") + LevelLinks(0);
    html += "<p class=\"count\">ランキングに登録された記録 <strong>" + std::to_string(games.size()) +
            "</strong> 件（得点の高い順）</p>\n";
    // With no rows, the page ends after the count of zero and shows no table header.
    if (games.empty())
        return html + PageEnd();
    html +=
        "<table>\n<tr><th class=\"n\">レベル</th><th class=\"n\">順位</th><th class=\"n\">得点</th>"
        "<th>名前・一言</th><th>記録日</th></tr>\n";
    for (const RankedEntry& e : games) {
        html += "<tr><td class=\"n\"><a href=\"" + RankingPageName(e.level) + "\">" +
                std::to_string(e.level) + "</a></td><td class=\"n\">" + std::to_string(e.rank) +
                "位</td><td class=\"n\"><a href=\"" + GamePageName(e.id) + "\">" + std::to_string(e.score) +
                "点</a></td><td>" + (e.name.empty() ? "（名前なし）" : HtmlEscaped(e.name));
        if (!e.message.empty())
            html += "<span class=\"msg\">" + HtmlEscaped(e.message) + "</span>";
        html += "</td><td class=\"d\">" + DateTextOfDayNumber(e.gameDate) + "</td></tr>\n";
    }
    return html + "</table>\n" + PageEnd();
}

}  // namespace zephron::server
