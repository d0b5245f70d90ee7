// frmKansen "対戦の記録": a saved match watched again on the match board. The balls come one by
// one (a ball every 1.5 seconds while it plays), each filling its cell with the line under the
// board saying what it was; the buttons step back and forth, and at the end the result shows.
#pragma once

#include <QObject>
#include <QPushButton>
#include <optional>

#include "core/ports.h"
#include "network/model/match_watch.h"
#include "network/ui/board_window.h"

namespace zephron::network {

class MatchWatchWindow final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kBallMillis = 1500;

    // Shows the board and plays the record from its first ball. The window deletes itself (and
    // this) when closed.
    static MatchWatchWindow* open(MatchRecord record, core::Scheduler& scheduler, QWidget* parent);
    ~MatchWatchWindow() override;

    BoardWindow* board() const { return board_; }
    const MatchWatch& watch() const { return watch_; }
    bool playing() const { return timer_.has_value(); }

  private:
    MatchWatchWindow(MatchRecord record, core::Scheduler& scheduler, BoardWindow* board);
    QPushButton* button(const char* caption, const char* name);
    void show(int count);
    void play(bool on);

    MatchWatch watch_;
    core::Scheduler& scheduler_;
    BoardWindow* board_;
    std::optional<core::Scheduler::Id> timer_;
    QPushButton* cmdSaisho_ = nullptr;
    QPushButton* cmdMae_ = nullptr;
    QPushButton* cmdSaisei_ = nullptr;
    QPushButton* cmdTsugi_ = nullptr;
    QPushButton* cmdSaigo_ = nullptr;
};

}  // namespace zephron::network
