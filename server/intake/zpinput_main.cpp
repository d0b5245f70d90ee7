// zpinput.cgi: the ranking program of the web server. It answers the intake's address
// "zephron/cgi-bin/zpinput.cgi?userid=…&level=…&serial=…" and the ranking site: the level pages
// "zephron/zprlev1.html" … "zprlevx.html" and their further pages, every game's page and
// replay file and every player's page (web_routes.h, page_names.h).
//
// Started by the web server as a FastCGI program it stays resident: the store is opened once
// and each request is one pass of the loop. Run as a plain CGI script (a host that offers only
// CGI) it answers the one request of its process.
//
// Its settings come from the web server's environment (never from the request):
//   ZEPHRON_INTAKE_DIR  the FTP server's "/zephron/cgi-bin/rpyin" folder
//   ZEPHRON_RANKING_DB  the SQLite file of the ranking, or
//   ZEPHRON_RANKING_PG  a libpq connection string of a shared PostgreSQL ranking
#include <fcgiapp.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "html_page.h"
#include "open_ranking_store.h"
#include "web_routes.h"

namespace {

using namespace zephron::server;

std::string text(const char* value) {
    return value ? value : "";
}

// The process's settings and its store, opened at the first request that needs it and kept.
class RankingProgram {
  public:
    explicit RankingProgram(bool resident)
        : folders_{text(std::getenv("ZEPHRON_INTAKE_DIR")), resident ? &lastSweep_ : nullptr},
          settings_(StoreSettingsFromEnvironment()) {}

    // The whole answer (CGI header lines and the page) to one request, from its parameters.
    template <typename Param>
    std::string answer(Param param) {
        const WebAnswer a = respond(param);
        // A HEAD is answered with the head alone.
        return CgiHeader(a) + (text(param("REQUEST_METHOD")) == "HEAD" ? std::string() : a.body);
    }

  private:
    template <typename Param>
    WebAnswer respond(Param param) {
        if (folders_.uploads.empty())
            return {503, RefusedPageHtml(Refusal::Unavailable)};
        if (!store_) {
            std::string why;
            store_ = OpenRankingStore(settings_, &why);
            if (!store_) {
                std::cerr << "zpinput: " << why << std::endl;
                return {503, RefusedPageHtml(Refusal::Unavailable)};
            }
        }
        const std::string uri = text(param("REQUEST_URI"));
        return AnswerWebRequest(folders_, *store_, text(param("REQUEST_METHOD")), RequestPath(uri),
                                text(param("QUERY_STRING")));
    }

    std::time_t lastSweep_ = 0;
    IntakeFolders folders_;
    StoreSettings settings_;
    std::unique_ptr<RankingStore> store_;
};

}  // namespace

int main() {
    if (FCGX_Init() != 0)
        return 1;
    const bool resident = !FCGX_IsCGI();
    RankingProgram program(resident);
    if (!resident) {
        if (!std::getenv("GATEWAY_INTERFACE")) {
            std::cerr << "zpinput.cgi is run by the web server, as a FastCGI program or a CGI script\n";
            return 2;
        }
        std::cout << program.answer([](const char* name) { return std::getenv(name); }) << std::flush;
        return 0;
    }
    FCGX_Request request;
    FCGX_InitRequest(&request, 0, 0);
    while (FCGX_Accept_r(&request) >= 0) {
        const std::string reply = program.answer([&request](const char* name) {
            return static_cast<const char*>(FCGX_GetParam(name, request.envp));
        });
        FCGX_PutStr(reply.data(), static_cast<int>(reply.size()), request.out);
        FCGX_Finish_r(&request);
    }
    return 0;
}
