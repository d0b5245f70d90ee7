/*
 * Carries the play messages of an agreed match over match datagrams as "id;sequence;body"
 * envelopes. send queues each message under the next sequence number and transmits it. received
 * acknowledges each numbered message, drops duplicates and stragglers, and parks early arrivals
 * until deliverInOrder can hand them on in sequence order. A scheduler step every kStepMs resends
 * whatever is unacknowledged, sends keep-alives, reports a silent peer once, and closes the
 * channel a while after the watch stops.
 */
#include "network/model/play_channel.h"

#include <charconv>

namespace zephron::network {
namespace {

std::optional<std::uint32_t> readNumber(std::string_view text) {
    // Rejects empty text, more than ten digits and leading zeros ("0" passes, "07" does not), then
    // range-checks in 64 bits, so "4294967296" fails.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFFFFFFULL)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<PlayEnvelope> ParseEnvelope(std::string_view payload) {
    const std::size_t first = payload.find(';');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = payload.find(';', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto id = readNumber(payload.substr(0, first));
    const auto sequence = readNumber(payload.substr(first + 1, second - first - 1));
    // A match id of 0 is refused because, on this channel, 0 means the id is not yet known.
    if (!id || *id == 0 || !sequence)
        return std::nullopt;
    // The body is everything after the second ';', so it may contain further semicolons.
    return PlayEnvelope{*id, *sequence, std::string(payload.substr(second + 1))};
}

std::string FormatEnvelope(const PlayEnvelope& envelope) {
    return std::to_string(envelope.matchId) + ";" + std::to_string(envelope.sequence) + ";" + envelope.body;
}

PlayChannel::PlayChannel(core::Scheduler& scheduler, Ipv4 ownAddress, SendDatagram send)
    : scheduler_(scheduler), own_(ownAddress), sendDatagram_(std::move(send)) {}

PlayChannel::~PlayChannel() {
    close();
}

void PlayChannel::open(std::uint32_t matchId) {
    // Closing first drops the queues and any pending timer of an earlier match.
    close();
    open_ = true;
    watching_ = true;
    matchId_ = matchId;
    nextToSend_ = 1;
    nextToDeliver_ = 1;
    // The clocks count from open, so silence is measured from the moment the link starts.
    elapsedMs_ = lastHeardMs_ = lastSentMs_ = 0;
    stoppedAtMs_ = -1;
    timer_ = scheduler_.after(kStepMs, [this] { step(); });
}

void PlayChannel::close() {
    if (timer_)
        scheduler_.cancel(*timer_);
    timer_.reset();
    open_ = false;
    watching_ = false;
    unacknowledged_.clear();
    ahead_.clear();
}

void PlayChannel::stopWatching() {
    watching_ = false;
    stoppedAtMs_ = elapsedMs_;
}

void PlayChannel::send(MessageKind kind, std::string body) {
    if (!open_)
        return;
    // Numbering starts at 1, which leaves 0 for the acknowledgements and keep-alives that are not
    // themselves numbered.
    const std::uint32_t sequence = nextToSend_++;
    // Until the requested side has heard the id from the requester's hello, what it writes
    // waits and goes out with the first resend after that.
    unacknowledged_[sequence] = Outgoing{kind, std::move(body)};
    if (matchId_ != 0)
        transmit(kind, sequence, unacknowledged_[sequence].body);
}

void PlayChannel::transmit(MessageKind kind, std::uint32_t sequence, const std::string& body) {
    // Every transmission counts, acknowledgements included, so a side that is busy acknowledging
    // sends no keep-alives.
    lastSentMs_ = elapsedMs_;
    sendDatagram_(FormatDatagram(kind, own_, FormatEnvelope({matchId_, sequence, body})));
}

void PlayChannel::received(const MatchMessage& message) {
    if (!open_ || !IsPlayKind(message.kind))
        return;
    const auto envelope = ParseEnvelope(message.payload);
    if (!envelope)
        return;
    if (matchId_ == 0) {
        // The requested side learns the id from the requester's first message only.
        if (message.kind != MessageKind::PlayHello || envelope->sequence != 1)
            return;
        matchId_ = envelope->matchId;
    }
    if (envelope->matchId != matchId_)
        return;  // a straggler of an earlier match
    // Any message of this match counts as heard, including keep-alives and acknowledgements.
    lastHeardMs_ = elapsedMs_;
    switch (message.kind) {
        case MessageKind::PlayKeepAlive:
            return;
        case MessageKind::PlayAck:
            // The acknowledgement's body is the sequence number; a malformed or unknown number is
            // ignored.
            if (const auto acked = readNumber(envelope->body))
                unacknowledged_.erase(*acked);
            return;
        default:
            break;
    }
    // A message of another kind with sequence 0 is neither acknowledged nor delivered.
    if (envelope->sequence == 0)
        return;
    // The acknowledgement goes out before the duplicate check, so a resend whose first
    // acknowledgement was lost is acknowledged again.
    transmit(MessageKind::PlayAck, 0, std::to_string(envelope->sequence));
    if (envelope->sequence < nextToDeliver_ || ahead_.count(envelope->sequence) != 0)
        return;  // a duplicate: acknowledged again, applied once
    // The sequence is at least nextToDeliver_ here, so the unsigned subtraction cannot wrap. With
    // nextToDeliver_ at 5, sequence 68 is kept and 69 is dropped.
    if (envelope->sequence - nextToDeliver_ >= kMaxAhead)
        return;  // too far ahead to keep; it comes again
    ahead_[envelope->sequence] = {message.kind, envelope->body};
    deliverInOrder();
}

void PlayChannel::deliverInOrder() {
    if (delivering_)
        return;  // a delivery that sends or receives while it runs: the outer loop goes on
    delivering_ = true;
    // The loop checks open_ each time, so a delivery callback that closes the channel stops
    // further delivery.
    while (open_) {
        const auto next = ahead_.find(nextToDeliver_);
        if (next == ahead_.end())
            break;
        // The entry is copied out before erase removes it.
        const auto [kind, body] = next->second;
        ahead_.erase(next);
        // The counter moves before the callback, so a message that arrives during the callback is
        // judged against the new position.
        ++nextToDeliver_;
        if (deliver_)
            deliver_(kind, body);
    }
    delivering_ = false;
}

void PlayChannel::step() {
    // The timer that just fired is spent, so its id is cleared before anything can cancel it.
    timer_.reset();
    if (!open_)
        return;
    elapsedMs_ += kStepMs;
    // With a 500 ms step, this is 60 steps without hearing anything from the peer.
    if (watching_ && elapsedMs_ - lastHeardMs_ >= kSilenceMs) {
        stopWatching();
        // The timer is re-armed before silent_ runs, so a callback that calls close can cancel it.
        timer_ = scheduler_.after(kStepMs, [this] { step(); });
        if (silent_)
            silent_();
        return;
    }
    // A stoppedAtMs_ of -1 means the watch was ended by close, not by stopWatching; after
    // stopWatching, resends go on for another kSilenceMs.
    if (!watching_ && stoppedAtMs_ >= 0 && elapsedMs_ - stoppedAtMs_ >= kSilenceMs) {
        close();  // the end has been repeated long enough
        return;
    }
    if (matchId_ != 0) {
        // Every unacknowledged message is resent at each step until its acknowledgement arrives.
        for (const auto& [sequence, outgoing] : unacknowledged_)
            transmit(outgoing.kind, sequence, outgoing.body);
        // Keep-alives go out only while watching and only after 2000 ms without any transmission.
        if (watching_ && elapsedMs_ - lastSentMs_ >= kKeepAliveMs)
            transmit(MessageKind::PlayKeepAlive, 0, {});
    }
    timer_ = scheduler_.after(kStepMs, [this] { step(); });
}

}  // namespace zephron::network
