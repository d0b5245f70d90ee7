/*
 * Maps one request to a WebAnswer and formats its CGI head. AnswerWebRequest looks only at the
 * last path segment. The intake name runs RunIntake; a name that ParsePageName accepts goes to
 * sitePage, which reads the store and renders a level, game or player page or returns a replay
 * file; anything else gets 404. A store that returns nothing gives 503, while an absent page, game
 * or player gives 404. CgiHeader then writes the status, the type, an optional download name and
 * no-store caching.
 */
#include "web_routes.h"

#include "game_page.h"
#include "html_page.h"
#include "level_page.h"
#include "page_frame.h"
#include "page_names.h"
#include "player_page.h"

#include <limits>

namespace zephron::server {
namespace {

WebAnswer refusedWith(int status, Refusal why) {
    return {status, RefusedPageHtml(why)};
}

WebAnswer notFound() {
    return {
        404,
        PageStart("ページが見つかりません") + LevelLinks(0) +
            "<p "
            "class=\"empty\">このページはありません。ランキングの記録はレベルのページからたどれます。</p>\n" +
            PageEnd()};
}

// A page or replay of the ranking site, as the store holds it now.
WebAnswer sitePage(RankingStore& store, const PageName& page) {
    switch (page.kind) {
        case PageName::Kind::Level: {
            // No level has that many pages; the first row's offset would not fit an int.
            if (page.page > std::numeric_limits<int>::max() / kRowsPerPage)
                return notFound();
            // Page 1 starts at offset 0, page 2 at kRowsPerPage, and so on.
            const auto list = store.levelPage(page.level, (page.page - 1) * kRowsPerPage, kRowsPerPage);
            // An empty optional means the store failed, which is answered with 503, unlike a
            // missing page, which is 404.
            if (!list)
                return refusedWith(503, Refusal::Unavailable);
            // The page count comes from the level's total entries, known only after the fetch, so
            // a page past the end is 404 even though the fetch succeeded.
            if (page.page > LevelPageCount(list->entries))
                return notFound();
            return {200, LevelPageHtml(page.level, page.page, list->rows, list->entries)};
        }
        case PageName::Kind::Game: {
            const auto game = store.game(page.number);
            return game ? WebAnswer{200, GamePageHtml(*game)} : notFound();
        }
        case PageName::Kind::Player: {
            const auto games = store.playerGames(page.number);
            if (!games)
                return refusedWith(503, Refusal::Unavailable);
            // A player with no games is treated as unknown.
            return games->empty() ? notFound() : WebAnswer{200, PlayerPageHtml(*games)};
        }
        case PageName::Kind::Replay: {
            const auto game = store.game(page.number);
            if (!game)
                return notFound();
            // The body is the replay's bytes unchanged, sent with the replay type and a download
            // name.
            return {200, std::string(game->replay.begin(), game->replay.end()), kReplayMimeType,
                    ReplayDownloadName(game->entry.level, game->entry.id)};
        }
    }
    // Reached only for a kind value outside the enum's cases.
    return notFound();
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        default:
            // Any status not listed above, 503 among them, gets this phrase.
            return "Service Unavailable";
    }
}

}  // namespace

std::string_view RequestPath(std::string_view requestUri) {
    // Cuts at the first "?" or "#"; when there is neither, npos keeps the whole address.
    return requestUri.substr(0, requestUri.find_first_of("?#"));
}

WebAnswer AnswerWebRequest(const IntakeFolders& folders, RankingStore& store, std::string_view method,
                           std::string_view path, std::string_view query) {
    // Everything after the last "/", or the whole path when it has none: "/a/zpinput.cgi" gives
    // "zpinput.cgi".
    const std::string_view name =
        path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
    if (name == "zpinput.cgi") {
        // The intake takes only GET, while the pages also allow HEAD.
        if (method != "GET")
            return refusedWith(405, Refusal::BadQuery);
        const IntakeAnswer answer = RunIntake(folders, store, query);
        return {answer.status, answer.html};
    }
    if (const auto page = ParsePageName(name)) {
        if (method != "GET" && method != "HEAD")
            return refusedWith(405, Refusal::BadQuery);
        return sitePage(store, *page);
    }
    return notFound();
}

std::string CgiHeader(const WebAnswer& answer) {
    std::string head = "Status: " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) +
                       "\r\nContent-Type: " + answer.contentType + "\r\n";
    // The name holds only letters, digits, "_" and "." (page_names.cpp): no quoting rules needed.
    if (!answer.downloadName.empty())
        head += "Content-Disposition: attachment; filename=\"" + answer.downloadName + "\"\r\n";
    // Ranks move with every new game: never kept.
    return head + "Cache-Control: no-store\r\n\r\n";
}

}  // namespace zephron::server
