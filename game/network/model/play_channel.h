// The reliable link of an agreed match over the match datagrams: every play message carries the
// match id and a sequence number, is acknowledged, and is sent again until it is. Received
// messages are handed on once each and in the order they were sent, whatever the network did to
// them. A peer that has said nothing at all for 30 seconds is reported as gone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports.h"
#include "network/model/ipv4_address.h"
#include "network/model/match_message.h"

namespace zephron::network {

// The payload of a play message: "match id;sequence;body". Sequence 0 marks the messages that
// are not themselves acknowledged (acknowledgements and keep-alives).
struct PlayEnvelope {
    std::uint32_t matchId = 0;
    std::uint32_t sequence = 0;
    std::string body;
};
std::optional<PlayEnvelope> ParseEnvelope(std::string_view payload);
std::string FormatEnvelope(const PlayEnvelope& envelope);

class PlayChannel {
  public:
    static constexpr int kStepMs = 500;           // resends and the silence watch run at this pace
    static constexpr int kKeepAliveMs = 2000;     // a keep-alive after this long without sending
    static constexpr int kSilenceMs = 30000;      // the peer is gone after this long unheard
    static constexpr std::size_t kMaxAhead = 64;  // messages kept that arrived before their turn

    using SendDatagram = std::function<void(const std::string& datagram)>;
    using Deliver = std::function<void(MessageKind kind, const std::string& body)>;

    PlayChannel(core::Scheduler& scheduler, Ipv4 ownAddress, SendDatagram send);
    ~PlayChannel();
    PlayChannel(const PlayChannel&) = delete;
    PlayChannel& operator=(const PlayChannel&) = delete;

    // Starts the link. A match id of 0 takes the id of the peer's first message (the requested
    // side; the requesting side makes the id).
    void open(std::uint32_t matchId);
    void setDeliver(Deliver deliver) { deliver_ = std::move(deliver); }
    void setSilent(std::function<void()> silent) { silent_ = std::move(silent); }

    // Queues a message for the peer and sends it at once.
    void send(MessageKind kind, std::string body);
    // A play message from the agreed peer's address.
    void received(const MatchMessage& message);
    // The match is over: no more silence watch; what is not acknowledged yet is still sent
    // again for a while so the peer learns the end too.
    void stopWatching();
    void close();

    std::uint32_t matchId() const { return matchId_; }
    bool isOpen() const { return open_; }
    bool allAcknowledged() const { return unacknowledged_.empty(); }

  private:
    struct Outgoing {
        MessageKind kind;
        std::string body;
    };
    void step();
    void transmit(MessageKind kind, std::uint32_t sequence, const std::string& body);
    void deliverInOrder();

    core::Scheduler& scheduler_;
    Ipv4 own_;
    SendDatagram sendDatagram_;
    Deliver deliver_;
    std::function<void()> silent_;

    bool open_ = false;
    bool watching_ = false;
    std::uint32_t matchId_ = 0;
    std::uint32_t nextToSend_ = 1;
    std::uint32_t nextToDeliver_ = 1;
    std::map<std::uint32_t, Outgoing> unacknowledged_;
    std::map<std::uint32_t, std::pair<MessageKind, std::string>> ahead_;
    std::int64_t elapsedMs_ = 0;
    std::int64_t lastHeardMs_ = 0;
    std::int64_t lastSentMs_ = 0;
    std::int64_t stoppedAtMs_ = -1;
    std::optional<core::Scheduler::Id> timer_;
    bool delivering_ = false;
};

}  // namespace zephron::network
