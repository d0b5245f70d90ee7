#include "network/ui/match_station.h"

#include <QDir>

namespace zephron::network {

MatchStation::MatchStation(MatchGame& game, core::Prompter& prompter, core::Scheduler& scheduler,
                           MatchEndpoint endpoint, const QString& programFolder, QWidget* owner,
                           QAction* acceptEntry, QAction* matchEntry)
    : local_(LocalMatchAddresses(endpoint)),
      file_(QDir(programFolder).filePath(QString::fromLatin1(kOpponentFileName)).toStdString()),
      link_(endpoint),
      windows_(
          std::make_unique<MatchWindows>(owner, prompter, file_, dotted(local_), acceptEntry, matchEntry)),
      session_(link_, game, *windows_, prompter, scheduler, local_.front()) {
    windows_->attach(session_);
    link_.setReceiver([this](std::string_view datagram) { session_.received(datagram); });
}

std::vector<std::string> MatchStation::dotted(const std::vector<Ipv4>& addresses) {
    std::vector<std::string> out;
    for (const Ipv4& a : addresses)
        out.push_back(a.dotted());
    return out;
}

}  // namespace zephron::network
