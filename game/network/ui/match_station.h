// What every running program has of the network match: the opponent list file, the UDP
// endpoints, the match windows and the session that joins them.
#pragma once

#include <QAction>
#include <QString>
#include <memory>
#include <vector>

#include "core/ports.h"
#include "network/model/match_session.h"
#include "network/model/opponent_file.h"
#include "network/ui/match_windows.h"
#include "network/ui/udp_match_link.h"

namespace zephron::network {

class MatchStation {
  public:
    MatchStation(MatchGame& game, core::Prompter& prompter, core::Scheduler& scheduler,
                 MatchEndpoint endpoint, const QString& programFolder, QWidget* owner,
                 QAction* acceptEntry = nullptr, QAction* matchEntry = nullptr);

    MatchSession& session() { return session_; }
    MatchWindows& windows() { return *windows_; }
    UdpMatchLink& link() { return link_; }
    OpponentFile& opponentFile() { return file_; }
    // localAddresses, the first one written into every message.
    const std::vector<Ipv4>& localAddresses() const { return local_; }

  private:
    static std::vector<std::string> dotted(const std::vector<Ipv4>& addresses);

    std::vector<Ipv4> local_;
    OpponentFile file_;
    UdpMatchLink link_;
    std::unique_ptr<MatchWindows> windows_;
    MatchSession session_;
};

}  // namespace zephron::network
