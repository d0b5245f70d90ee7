// frmInetMsg: the small "checking the connection" notice, shown while a part fetches its files
// from the game's server (the pitcher list, the notices panel).
#pragma once

#include <QWidget>

namespace zephron::kit {

class InternetNotice final : public QWidget {
  public:
    explicit InternetNotice(QWidget* parent = nullptr);
    // Shows the notice and paints it at once.
    void showNow();
};

}  // namespace zephron::kit
