/*
 * Opens an address in the desktop's default browser after a strict parse; an address that does not
 * parse is dropped without a message.
 */
#include "internet/ui/qt_browser_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace zephron::internet {

void QtBrowserOpener::open(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

}  // namespace zephron::internet
