#include "network/ui/match_station.h"

#include "network/model/match_texts.h"

#include <QDir>
#include <QFileInfo>

namespace zephron::network {

MatchStation::MatchStation(MatchGame& game, core::Prompter& prompter, core::Scheduler& scheduler,
                           MatchEndpoint endpoint, const QString& programFolder, QWidget* owner,
                           QAction* acceptEntry, QAction* matchEntry)
    : prompter_(prompter),
      scheduler_(scheduler),
      game_(game),
      programFolder_(programFolder),
      owner_(owner),
      local_(LocalMatchAddresses(endpoint)),
      file_(QDir(programFolder).filePath(QString::fromLatin1(kOpponentFileName)).toStdString()),
      link_(endpoint),
      windows_(
          std::make_unique<MatchWindows>(owner, prompter, file_, dotted(local_), acceptEntry, matchEntry)),
      session_(link_, game, *windows_, prompter, scheduler, local_.front()) {
    windows_->attach(session_);
    link_.setReceiver(
        [this](std::string_view datagram, const Ipv4& source) { session_.received(datagram, source); });
    session_.setPlayReceiver([this](const MatchMessage& m) {
        if (channel_) {
            channel_->received(m);
        } else if (ending_) {
            ending_->received(m);
            if (ending_->allAcknowledged())
                dropEndingChannel();
        }
    });
    windows_->onBoardShown([this] { startPlay(); });
    windows_->onBoardClosed([this] { stopPlay(); });
}

MatchStation::~MatchStation() {
    play_.reset();
    screens_.reset();
    channel_.reset();
    dropEndingChannel();
}

QString MatchStation::matchRecordPath() const {
    return QDir(programFolder_).filePath(QString::fromLatin1(kMatchRecordFile));
}

MatchWatchWindow* MatchStation::watchLastMatch() {
    const std::string path = matchRecordPath().toStdString();
    const bool exists = QFileInfo::exists(matchRecordPath());
    const auto record = exists ? LoadMatchRecord(path) : std::nullopt;
    if (!record) {
        core::Message box;
        box.title = "対戦の記録";
        box.text = exists ? "対戦の記録が読めません（" + std::string(kMatchRecordFile) + "）"
                          : "対戦の記録がありません。対戦が終わると記録されます";
        box.icon = core::MessageIcon::Information;
        prompter_.ask(box);
        return nullptr;
    }
    return MatchWatchWindow::open(*record, scheduler_, owner_);
}

void MatchStation::startPlay() {
    stopPlay();
    dropEndingChannel();  // a new match: the last one's end has had its time
    const auto agreement = session_.agreement();
    const auto opponent = session_.opponentAddress();
    if (!agreement || !opponent)
        return;
    PlaySetup setup;
    setup.ownBatsFirst = agreement->ownBatsFirst;
    setup.ownHandicap = agreement->ownHandicap;
    setup.opponentHandicap = agreement->opponentHandicap;
    setup.points = agreement->points;
    // Each side shows and records its own name as it sent it in the request (cut as the other
    // side cuts it), and the opponent's as it knows it: the requester by its opponent list's name.
    setup.ownName = RequesterName(game_.playerName());
    setup.opponentName = session_.opponentName();
    // The requesting side makes the id of the match; never 0, which means "not known yet".
    setup.matchId =
        agreement->requester ? static_cast<std::uint32_t>(1 + core::RandomInt(seeds_, 2000000000)) : 0;
    const Ipv4 to = *opponent;
    // Sent straight to the agreed opponent, so that the end is still repeated after the board closes.
    channel_ = std::make_unique<PlayChannel>(
        scheduler_, local_.front(), [this, to](const std::string& datagram) { link_.send(to, datagram); });
    screens_ = std::make_unique<PlayScreens>(owner_, prompter_, ballPlayer_);
    play_ = std::make_unique<MatchPlay>(setup, *channel_, *screens_, scheduler_, seeds_);
    screens_->attach(*play_, windows_->boardWindow());
    screens_->onEnded([this](PlayEnd) {
        session_.playEnded();
        if (!SaveMatchRecord(matchRecordPath().toStdString(), play_->record()))
            prompter_.ask(MatchRecordNotSavedBox());
    });
    play_->start();
}

void MatchStation::stopPlay() {
    // Closing the board during the match ends it: the other side hears why.
    if (play_ && play_->end() == PlayEnd::None)
        play_->quit();
    play_.reset();
    screens_.reset();
    if (!channel_)
        return;
    // The link outlives the board until the peer has acknowledged the end (the quit just sent,
    // or a last result) or the silence time has passed: one lost datagram must not leave the
    // other side waiting for a match that is over here.
    channel_->setDeliver({});
    channel_->setSilent({});
    dropEndingChannel();
    ending_ = std::move(channel_);
    if (ending_->allAcknowledged() || !ending_->isOpen()) {
        ending_.reset();
        return;
    }
    endingTimer_ = scheduler_.after(PlayChannel::kSilenceMs, [this] {
        endingTimer_.reset();
        ending_.reset();
    });
}

void MatchStation::dropEndingChannel() {
    if (endingTimer_)
        scheduler_.cancel(*endingTimer_);
    endingTimer_.reset();
    ending_.reset();
}

std::vector<std::string> MatchStation::dotted(const std::vector<Ipv4>& addresses) {
    std::vector<std::string> out;
    for (const Ipv4& a : addresses)
        out.push_back(a.dotted());
    return out;
}

}  // namespace zephron::network
