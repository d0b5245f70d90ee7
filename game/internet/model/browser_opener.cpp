/*
 * Passes only addresses that IsWebAddress accepts to the browser, and reports whether it did.
 */
#include "internet/model/browser_opener.h"

#include "internet/model/web_settings.h"

namespace zephron::internet {

bool OpenWebPage(BrowserOpener& browser, const std::string& address) {
    if (!IsWebAddress(address))
        return false;
    browser.open(address);
    return true;
}

}  // namespace zephron::internet
