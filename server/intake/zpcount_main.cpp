// zpcount.cgi: the advertiser's page of the notices panel, counting the view and click markers
// under the FTP server's "/kougif" folder (ZEPHRON_NOTICES_DIR, set by the web server).
#include <cstdlib>
#include <iostream>

#include "notice_counts.h"

int main() {
    const char* folder = std::getenv("ZEPHRON_NOTICES_DIR");
    if (folder == nullptr || *folder == '\0') {
        std::cout << "Status: 503 Service Unavailable\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n"
                     "ZEPHRON_NOTICES_DIR is not set\n";
        return 0;
    }
    std::cout << "Content-Type: text/html; charset=UTF-8\r\nCache-Control: no-store\r\n\r\n"
              << zephron::server::NoticeCountsPageHtml(zephron::server::CountNoticeMarkers(folder))
              << std::flush;
    return 0;
}
