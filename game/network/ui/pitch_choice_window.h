// The pitch choice window of a LAN match: the pitching side picks speed type, stops and special
// movement, each row with its price in pitching points; rows dearer than the points left are
// disabled, "投げる" only while the whole pitch is affordable; "おまかせ" throws the free choice.
// A count-down shows the time left before the free choice is thrown (the match keeps the time).
#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/pitch_record.h"
#include "network/ui/fixed_dialog.h"

namespace zephron::network {

class PitchChoiceWindow final : public FixedDialog {
    Q_OBJECT
  public:
    PitchChoiceWindow(int ball, int remainingPoints, bool chanceBall, int seconds, QWidget* parent = nullptr);

    void onThrow(std::function<void(const core::PitchRecord&)> handler) { throw_ = std::move(handler); }
    void onFree(std::function<void()> handler) { free_ = std::move(handler); }

    // The pitch the three groups name now.
    core::PitchRecord selected() const;
    QButtonGroup* speeds() const { return speeds_; }
    QButtonGroup* stops() const { return stops_; }
    QButtonGroup* specials() const { return specials_; }

  private:
    void refresh();
    void countDown();

    int remaining_;
    int secondsLeft_;
    QButtonGroup* speeds_ = nullptr;
    QButtonGroup* stops_ = nullptr;
    QButtonGroup* specials_ = nullptr;
    QLabel* lblCost_ = nullptr;
    QLabel* lblNokori_ = nullptr;
    QPushButton* cmdNageru_ = nullptr;
    QTimer countdown_;
    std::function<void(const core::PitchRecord&)> throw_;
    std::function<void()> free_;
};

}  // namespace zephron::network
