/*
 * Builds the intake's answer pages and the escaping used across the site. The ranking page is a
 * level's first page built by the level page code. The accepted and refused answers are wrapped in
 * the shared frame with "../" as root, because they are served from the scripts' folder.
 */
#include "html_page.h"

#include "level_page.h"
#include "page_frame.h"
#include "page_names.h"

namespace zephron::server {

// Works byte by byte: a UTF-8 multibyte sequence never holds a byte equal to these five ASCII
// characters, so it passes through unchanged, while "a<b" becomes "a&lt;b". The reserve is only a
// lower bound, since each escaped character grows.
std::string HtmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// `best` is taken as the rows of page 1, so the caller passes the level's first hundred.
std::string RankingPageHtml(int level, const std::vector<RankedEntry>& best, int entries) {
    return LevelPageHtml(level, 1, best, entries);
}

std::string AcceptedPageHtml(int level, int score, int rank, int entries, int gameId, bool registeredBefore) {
    // A reload of the answer (or the browser asked again) shows the same game where it stands now.
    const std::string title = registeredBefore ? "ランキングに登録済みです" : "ランキングに登録しました";
    // The "../" root also prefixes the game and ranking links below, leading from the scripts'
    // folder back to the pages.
    std::string html = PageStart(title, "../");
    if (registeredBefore)
        html += "<p>この応募はすでにランキングに登録されています。現在の順位をお知らせします。</p>\n";
    // Only numbers go into this text, so nothing here needs escaping; the title is escaped inside
    // PageStart.
    html += "<p>レベル" + std::to_string(level) + "　得点 " + std::to_string(score) + " 点</p>\n<p><strong>" +
            std::to_string(rank) + " 位</strong>（登録数 " + std::to_string(entries) +
            " 件）です。</p>\n<p><a class=\"button\" href=\"../" + GamePageName(gameId) +
            "\">この記録のページを見る（配球とリプレイ）</a></p>\n<p><a href=\"../" + RankingPageName(level) +
            "\">レベル" + std::to_string(level) + "のランキングを見る</a></p>\n";
    return html + PageEnd("../");
}

std::string RefusedPageHtml(Refusal refusal) {
    std::string html = PageStart("ランキングに登録できませんでした", "../");
    // The refusal text is escaped like any other text put into the page.
    html += "<p class=\"refused\">" + HtmlEscaped(RefusalText(refusal)) + "</p>\n";
    return html + PageEnd("../");
}

}  // namespace zephron::server
