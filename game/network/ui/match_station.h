// What every running program has of the network match: the opponent list file, the UDP
// endpoints, the match windows and the session that joins them.
#pragma once

#include <QAction>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/ports.h"
#include "core/random_source.h"
#include "network/model/match_play.h"
#include "network/model/match_session.h"
#include "network/model/opponent_file.h"
#include "network/model/play_channel.h"
#include "network/ui/match_watch_window.h"
#include "network/ui/match_windows.h"
#include "network/ui/play_screens.h"
#include "network/ui/udp_match_link.h"

namespace zephron::network {

class MatchStation {
  public:
    MatchStation(MatchGame& game, core::Prompter& prompter, core::Scheduler& scheduler,
                 MatchEndpoint endpoint, const QString& programFolder, QWidget* owner,
                 QAction* acceptEntry = nullptr, QAction* matchEntry = nullptr);
    ~MatchStation();

    MatchSession& session() { return session_; }
    // The match being played since the board opened; null before and after.
    MatchPlay* play() { return play_.get(); }
    PlayScreens* playScreens() { return screens_.get(); }
    // How this program plays the batter's balls (the game window; tests script it).
    void setBallPlayer(BallPlayer player) { ballPlayer_ = std::move(player); }
    // Where the match record of the last match is written.
    QString matchRecordPath() const;
    // "対戦の記録を見る": the last match's record on a board of its own, ball by ball; a box
    // says so when there is none or it cannot be read. Null then.
    MatchWatchWindow* watchLastMatch();
    MatchWindows& windows() { return *windows_; }
    UdpMatchLink& link() { return link_; }
    OpponentFile& opponentFile() { return file_; }
    // localAddresses, the first one written into every message.
    const std::vector<Ipv4>& localAddresses() const { return local_; }

  private:
    static std::vector<std::string> dotted(const std::vector<Ipv4>& addresses);
    void startPlay();
    void stopPlay();
    void dropEndingChannel();

    core::Prompter& prompter_;
    core::Scheduler& scheduler_;
    MatchGame& game_;
    QString programFolder_;
    QWidget* owner_;
    BallPlayer ballPlayer_;
    core::ClockSeededRandom seeds_;
    std::vector<Ipv4> local_;
    OpponentFile file_;
    UdpMatchLink link_;
    std::unique_ptr<MatchWindows> windows_;
    MatchSession session_;
    std::unique_ptr<PlayChannel> channel_;
    // The link of a match whose board has closed, still repeating its end until acknowledged.
    std::unique_ptr<PlayChannel> ending_;
    std::optional<core::Scheduler::Id> endingTimer_;
    std::unique_ptr<PlayScreens> screens_;
    std::unique_ptr<MatchPlay> play_;
};

}  // namespace zephron::network
