// frmMsg "メッセージ": two centred lines while the other side decides.
#pragma once

#include <QLabel>
#include <array>

#include "network/model/match_texts.h"
#include "network/ui/fixed_dialog.h"

namespace zephron::network {

class WaitWindow final : public FixedDialog {
    Q_OBJECT
  public:
    explicit WaitWindow(const WaitText& text, QWidget* parent = nullptr);
    QLabel* label(int i) const { return label_[i]; }

  private:
    std::array<QLabel*, 2> label_{};
};

}  // namespace zephron::network
