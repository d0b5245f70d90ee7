// frmHentou "対戦の申し込み": who asks, the count-down, "はい" and "いいえ".
#pragma once

#include <QLabel>
#include <QPushButton>
#include <array>

#include "network/ui/fixed_dialog.h"

namespace zephron::network {

class MatchSession;

class RequestPromptWindow final : public FixedDialog {
    Q_OBJECT
  public:
    RequestPromptWindow(MatchSession& session, const QString& requester, QWidget* parent = nullptr);
    void setCountdown(const QString& text) { label_[3]->setText(text); }
    QLabel* label(int i) const { return label_[i]; }

  private:
    std::array<QLabel*, 4> label_{};
};

}  // namespace zephron::network
