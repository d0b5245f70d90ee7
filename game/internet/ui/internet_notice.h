// frmInetMsg: the small "checking the connection" notice shown while the notices are fetched.
#pragma once

#include <QWidget>

namespace zephron::internet {

class InternetNotice final : public QWidget {
  public:
    explicit InternetNotice(QWidget* parent = nullptr);
    // Shows the notice and paints it at once.
    void showNow();
};

}  // namespace zephron::internet
