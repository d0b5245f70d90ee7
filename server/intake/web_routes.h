// Every address the ranking program answers, from one request's path and query. The same
// program serves them resident (FastCGI) or once per process (CGI); the web server sends it
// the intake's address and the ranking pages' addresses.
//
// The pages are made from the store at each request, so what a page shows is what the store
// holds at that moment, whichever intake host added the games.
#pragma once

#include <string>
#include <string_view>

#include "intake.h"
#include "ranking_store.h"

namespace zephron::server {

struct WebAnswer {
    int status = 200;
    std::string html;
};

// `path` is the request's path (its query cut off); only the last part of it names the address:
//   …/zpinput.cgi                  the intake (query: userid, level, serial)
//   …/zprlev1.html … zprlevx.html  a level's ranking page
// Anything else is 404.
WebAnswer AnswerWebRequest(const IntakeFolders& folders, RankingStore& store, std::string_view method,
                           std::string_view path, std::string_view query);

// The request's path from a CGI environment's REQUEST_URI (the address as the browser asked for
// it, before any rewrite of the web server).
std::string_view RequestPath(std::string_view requestUri);

}  // namespace zephron::server
