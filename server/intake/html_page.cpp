#include "html_page.h"

#include "summary_line.h"

namespace zephron::server {
namespace {

std::string pageStart(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           HtmlEscaped(title) +
           "</title>\n<style>\n"
           "body{font-family:sans-serif;margin:2em;color:#222}\n"
           "table{border-collapse:collapse}\n"
           "th,td{border:1px solid #999;padding:.2em .6em}\n"
           "th{background:#dde}\n"
           "td.n{text-align:right}\n"
           ".refused{color:#b00}\n"
           "</style>\n</head>\n<body>\n";
}

const char* kPageEnd = "</body>\n</html>\n";

std::string levelLinks(int current) {
    std::string links = "<p>";
    for (int level = 1; level <= 10; ++level) {
        const std::string label = "レベル" + std::to_string(level);
        if (level == current) {
            links += "<strong>" + label + "</strong>";
        } else {
            links += "<a href=\"" + RankingPageName(level) + "\">" + label + "</a>";
        }
        links += level < 10 ? " | " : "";
    }
    return links + "</p>\n";
}

}  // namespace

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

std::string RankingPageName(int level) {
    return level == 10 ? "zprlevx.html" : "zprlev" + std::to_string(level) + ".html";
}

std::string RankingPageHtml(int level, const std::vector<RankedEntry>& best, int entries) {
    const std::string title = "ザルバト インターネットランキング レベル" + std::to_string(level);
    std::string html = pageStart(title);
    html += "<h1>" + HtmlEscaped(title) + "</h1>\n" + levelLinks(level);
    html += "<p>登録数 " + std::to_string(entries) + " 件";
    if (entries > static_cast<int>(best.size()))
        html += "（上位 " + std::to_string(best.size()) + " 件を表示）";
    html += "</p>\n";
    if (best.empty()) {
        html += "<p>まだ登録がありません。</p>\n";
        return html + kPageEnd;
    }
    html += "<table>\n<tr><th>順位</th><th>名前</th><th>得点</th><th>日付</th><th>一言</th></tr>\n";
    for (const RankedEntry& e : best) {
        html += "<tr><td class=\"n\">" + std::to_string(e.rank) + "</td><td>" + HtmlEscaped(e.name) +
                "</td><td class=\"n\">" + std::to_string(e.score) + "</td><td>" +
                DateTextOfDayNumber(e.gameDate) + "</td><td>" + HtmlEscaped(e.message) + "</td></tr>\n";
    }
    html += "</table>\n";
    return html + kPageEnd;
}

std::string AcceptedPageHtml(int level, int score, int rank, int entries, bool registeredBefore) {
    // A reload of the answer (or the browser asked again) shows the same game where it stands now.
    const std::string title = registeredBefore ? "ランキングに登録済みです" : "ランキングに登録しました";
    std::string html = pageStart(title);
    html += "<h1>" + title + "</h1>\n";
    if (registeredBefore)
        html += "<p>この応募はすでにランキングに登録されています。現在の順位をお知らせします。</p>\n";
    html += "<p>レベル" + std::to_string(level) + "　得点 " + std::to_string(score) + " 点</p>\n<p><strong>" +
            std::to_string(rank) + " 位</strong>（登録数 " + std::to_string(entries) +
            " 件）です。</p>\n<p><a href=\"../" + RankingPageName(level) + "\">レベル" +
            std::to_string(level) + "のランキングを見る</a></p>\n";
    return html + kPageEnd;
}

std::string RefusedPageHtml(Refusal refusal) {
    std::string html = pageStart("ランキングに登録できませんでした");
    html += "<h1>ランキングに登録できませんでした</h1>\n<p class=\"refused\">" +
            HtmlEscaped(RefusalText(refusal)) + "</p>\n";
    return html + kPageEnd;
}

}  // namespace zephron::server
