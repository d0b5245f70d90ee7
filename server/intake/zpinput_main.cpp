// zpinput.cgi: the intake script of the internet ranking, run by the web server for
// "zephron/cgi-bin/zpinput.cgi?userid=…&level=…&serial=…".
//
// Its folders come from the web server's environment (never from the request):
//   ZEPHRON_INTAKE_DIR  the FTP server's "/zephron/cgi-bin/rpyin" folder
//   ZEPHRON_PAGES_DIR   the web folder "zephron" that holds the ranking pages
//   ZEPHRON_RANKING_DB  the SQLite file of the ranking
// Outside the web server, "zpinput.cgi --regenerate-pages" writes every page from the ranking.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "html_page.h"
#include "intake.h"
#include "sqlite_ranking_store.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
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
            return "Service Unavailable";
    }
}

void answer(int status, const std::string& html) {
    std::cout << "Status: " << status << ' ' << reasonPhrase(status) << "\r\n"
              << "Content-Type: text/html; charset=UTF-8\r\n"
              << "Cache-Control: no-store\r\n\r\n"
              << html << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zephron::server;
    const IntakeFolders folders{environment("ZEPHRON_INTAKE_DIR"), environment("ZEPHRON_PAGES_DIR")};
    const std::string database = environment("ZEPHRON_RANKING_DB");
    const bool underWebServer = std::getenv("GATEWAY_INTERFACE") != nullptr;

    if (!underWebServer) {
        if (argc == 2 && std::strcmp(argv[1], "--regenerate-pages") == 0 && !folders.pages.empty() &&
            !database.empty()) {
            SqliteRankingStore store(database);
            if (store.ok() && RegenerateAllPages(folders.pages, store))
                return 0;
            std::cerr << "zpinput.cgi: cannot write the pages from " << database << "\n";
            return 1;
        }
        std::cerr << "usage: ZEPHRON_PAGES_DIR=… ZEPHRON_RANKING_DB=… zpinput.cgi --regenerate-pages\n"
                     "(as a CGI script it is run by the web server)\n";
        return 2;
    }
    if (environment("REQUEST_METHOD") != "GET") {
        answer(405, RefusedPageHtml(Refusal::BadQuery));
        return 0;
    }
    if (folders.uploads.empty() || folders.pages.empty() || database.empty()) {
        answer(503, RefusedPageHtml(Refusal::Unavailable));
        return 0;
    }
    SqliteRankingStore store(database);
    if (!store.ok()) {
        answer(503, RefusedPageHtml(Refusal::Unavailable));
        return 0;
    }
    const IntakeAnswer result = RunIntake(folders, store, environment("QUERY_STRING"));
    answer(result.status, result.html);
    return 0;
}
