// The ranking site's pages and replay files, made from the store when they are asked for: a
// page shows what the store holds at that moment and nothing else.
#pragma once

#include <string>
#include <string_view>

#include "ranking_store.h"

namespace zephron::server {

struct PageAnswer {
    int status = 200;  // 404 for a name that is no page or a game the store does not hold
    std::string contentType;
    std::string downloadName;  // a replay's file name, sent as an attachment; else empty
    std::string body;
};

constexpr const char* kReplayMimeType = "application/x-zephron-replay";

// `name` is the last part of the address ("zprlev3-2.html", "game12.html", "game12.rpy",
// "player5.html"; see page_names.h).
PageAnswer AnswerPageRequest(RankingStore& store, std::string_view name);

// The head lines of a CGI answer (Status, Content-Type, Content-Disposition for a download,
// Cache-Control), ending with the blank line.
std::string CgiHeader(const PageAnswer& answer);

}  // namespace zephron::server
