// Every address the ranking program answers, from one request's path and query. The same
// program serves them resident (FastCGI) or once per process (CGI); the web server sends it
// the intake's address and the ranking site's addresses.
//
// The pages are made from the store at each request, so what a page shows is what the store
// holds at that moment, whichever intake host added the games.
#pragma once

#include <string>
#include <string_view>

#include "intake.h"
#include "ranking_store.h"

namespace zephron::server {

constexpr const char* kHtmlType = "text/html; charset=UTF-8";
constexpr const char* kReplayMimeType = "application/x-zephron-replay";

struct WebAnswer {
    WebAnswer() = default;
    WebAnswer(int code, std::string content, std::string type = kHtmlType, std::string fileName = {})
        : status(code),
          body(std::move(content)),
          contentType(std::move(type)),
          downloadName(std::move(fileName)) {}

    int status = 200;
    std::string body;  // a Japanese page, or a replay file's bytes
    std::string contentType = kHtmlType;
    std::string downloadName;  // a replay's file name, sent as an attachment; else empty
};

// `path` is the request's path (its query cut off); only the last part of it names the address:
//   …/zpinput.cgi          the intake (query: userid, level, serial)
//   …/zprlev1.html …       a level's pages, a game's page and replay file, a player's page
//                          (page_names.h)
// Anything else, and a game or player the store does not hold, is 404.
WebAnswer AnswerWebRequest(const IntakeFolders& folders, RankingStore& store, std::string_view method,
                           std::string_view path, std::string_view query);

// The request's path from a CGI environment's REQUEST_URI (the address as the browser asked for
// it, before any rewrite of the web server).
std::string_view RequestPath(std::string_view requestUri);

// The head lines of the answer (Status, Content-Type, Content-Disposition for a download,
// Cache-Control), ending with the blank line.
std::string CgiHeader(const WebAnswer& answer);

}  // namespace zephron::server
