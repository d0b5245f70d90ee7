// Opening a web page in the desktop's browser. The program uses the desktop's own; tests
// record what would have been opened.
#pragma once

#include <string>
#include <vector>

namespace zephron::internet {

class BrowserOpener {
  public:
    virtual ~BrowserOpener() = default;
    // `address` has passed IsWebAddress.
    virtual void open(const std::string& address) = 0;
};

// Opens `address` when it is a web address; anything else (empty, another scheme) is dropped.
// True when it was handed to the browser.
bool OpenWebPage(BrowserOpener& browser, const std::string& address);

class RecordingBrowser final : public BrowserOpener {
  public:
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

}  // namespace zephron::internet
