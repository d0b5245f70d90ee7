#include "web_routes.h"

#include "html_page.h"

namespace zephron::server {
namespace {

// The level of "zprlev1.html" … "zprlev9.html", "zprlevx.html"; 0 for any other name.
int levelOfPage(std::string_view name) {
    for (int level = 1; level <= 10; ++level)
        if (name == RankingPageName(level))
            return level;
    return 0;
}

WebAnswer refusedWith(int status, Refusal why) {
    return {status, RefusedPageHtml(why)};
}

}  // namespace

std::string_view RequestPath(std::string_view requestUri) {
    return requestUri.substr(0, requestUri.find_first_of("?#"));
}

WebAnswer AnswerWebRequest(const IntakeFolders& folders, RankingStore& store, std::string_view method,
                           std::string_view path, std::string_view query) {
    const std::string_view name =
        path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
    if (name == "zpinput.cgi") {
        if (method != "GET")
            return refusedWith(405, Refusal::BadQuery);
        const IntakeAnswer answer = RunIntake(folders, store, query);
        return {answer.status, answer.html};
    }
    if (const int level = levelOfPage(name)) {
        if (method != "GET" && method != "HEAD")
            return refusedWith(405, Refusal::BadQuery);
        const std::optional<LevelList> list = store.best(level, kPublishedRows);
        if (!list)
            return refusedWith(503, Refusal::Unavailable);
        return {200, RankingPageHtml(level, list->rows, list->entries)};
    }
    return refusedWith(404, Refusal::BadQuery);
}

}  // namespace zephron::server
