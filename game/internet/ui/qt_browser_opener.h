// The desktop's browser (the address was checked to be http or https before it gets here).
#pragma once

#include "internet/model/browser_opener.h"

namespace zephron::internet {

class QtBrowserOpener final : public BrowserOpener {
  public:
    void open(const std::string& address) override;
};

}  // namespace zephron::internet
