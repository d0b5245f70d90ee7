/*
 * Answers a request for a page name. ParsePageName chooses the kind, the store supplies the data,
 * and the page builders write the body; a replay is sent as its raw bytes with a download name.
 * CgiHeader then writes the CGI head for any answer. A name that does not parse, or asks for
 * something the store does not have, gets the 404 page.
 */
#include "page_request.h"

#include "game_page.h"
#include "level_page.h"
#include "page_frame.h"
#include "page_names.h"
#include "player_page.h"

namespace zephron::server {
namespace {

constexpr const char* kHtml = "text/html; charset=UTF-8";

// LevelLinks(0) marks no level, because no level is being read.
PageAnswer notFound() {
    PageAnswer answer;
    answer.status = 404;
    answer.contentType = kHtml;
    answer.body =
        PageStart("ページが見つかりません") + LevelLinks(0) +
        "<p class=\"empty\">このページはありません。ランキングの記録はレベルのページからたどれます。</p>\n" +
        PageEnd();
    return answer;
}

// The status is left at PageAnswer's default.
PageAnswer html(std::string body) {
    PageAnswer answer;
    answer.contentType = kHtml;
    answer.body = std::move(body);
    return answer;
}

// Any status other than 200 and 404 is labelled "Service Unavailable".
const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        default:
            return "Service Unavailable";
    }
}

}  // namespace

PageAnswer AnswerPageRequest(RankingStore& store, std::string_view name) {
    const auto page = ParsePageName(name);
    if (!page)
        return notFound();
    switch (page->kind) {
        case PageName::Kind::Level: {
            int entries = 0;
            // The offset skips the earlier pages, and `entries` receives the level's total. A page
            // past the last one is 404: at a hundred rows a page, 250 entries fill 3 pages, so
            // "zprlev3-4.html" is not found. An empty level's first page is still served with its
            // empty message.
            const auto rows =
                store.levelPage(page->level, (page->page - 1) * kRowsPerPage, kRowsPerPage, &entries);
            if (page->page > LevelPageCount(entries))
                return notFound();
            return html(LevelPageHtml(page->level, page->page, rows, entries));
        }
        case PageName::Kind::Game: {
            const auto game = store.game(page->number);
            return game ? html(GamePageHtml(*game)) : notFound();
        }
        case PageName::Kind::Player: {
            // A key with no games is treated as a player that does not exist.
            const auto games = store.playerGames(page->number);
            return games.empty() ? notFound() : html(PlayerPageHtml(games));
        }
        case PageName::Kind::Replay: {
            const auto game = store.game(page->number);
            if (!game)
                return notFound();
            PageAnswer answer;
            answer.contentType = kReplayMimeType;
            answer.downloadName = ReplayDownloadName(game->entry.level, game->entry.id);
            // The replay bytes are copied as they are into the body; there is no HTML around them.
            answer.body.assign(game->replay.begin(), game->replay.end());
            return answer;
        }
    }
    // Reached only if `kind` holds a value outside the enum.
    return notFound();
}

std::string CgiHeader(const PageAnswer& answer) {
    // The reason phrase comes from reasonPhrase, so it stays in step with the status number.
    std::string head = "Status: " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) +
                       "\r\nContent-Type: " + answer.contentType + "\r\n";
    // The name holds only letters, digits and "_." (page_names.cpp), so it needs no quoting rules.
    if (!answer.downloadName.empty())
        head += "Content-Disposition: attachment; filename=\"" + answer.downloadName + "\"\r\n";
    // Ranks move with every new game: always ask again.
    return head + "Cache-Control: no-cache\r\n\r\n";
}

}  // namespace zephron::server
