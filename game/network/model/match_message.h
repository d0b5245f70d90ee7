// One match message: one UDP datagram carrying one line of Shift-JIS text,
//   kind (6 characters) "|" sender address (15 characters) "|" payload
// Parsing is strict: anything that is not exactly such a line from a unicast sender is dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "network/model/ipv4_address.h"

namespace zephron::network {

enum class MessageKind {
    SearchCheck,         // "tsnchk": is this program accepting? payload: the searcher's list row
    SearchReply,         // "tsnOK ": yes; payload: the row echoed unchanged
    Request,             // "taireq": a match request; payload: the requester's player name
    RequestAccepted,     // "taiOK "
    RequestDeclined,     // "taiNG "
    BattingOrder,        // "taisem": the requester's batting order "先攻"/"後攻"
    RequesterHandicap,   // "taihd1": the requester's own handicap
    RequestedHandicap,   // "taihd2": the handicap given to the requested side
    PitchingPoints,      // "taipp ": the pitching points
    RequesterMessage,    // "taimsg": the requester's message
    ConditionsAccepted,  // "taiOK3"
    ConditionsRefused,   // "taiNG3"
    ReplyMessage,        // "taims2": the requested side's reply message
    MatchStopped,        // "taiNG2": the requester stopped the match
    // The play of an agreed match (see docs/lan-match.md); each payload is an envelope
    // "match id;sequence;body".
    PlayHello,      // "tmhelo": the first play message, body the protocol version
    PlayPitch,      // "tmpich": the pitch of one ball
    PlaySwing,      // "tmswng": the batter's swing of that ball
    PlayResult,     // "tmball": the pitching side confirms the ball's points
    PlayInvalid,    // "tmbad ": the match ends as invalid, body the reason
    PlayAck,        // "tmack ": a play message arrived, body its sequence number
    PlayKeepAlive,  // "tmkeep": nothing to say, but still here
};

// True for the kinds of the play of an agreed match.
bool IsPlayKind(MessageKind kind);

// The six characters of a kind on the wire.
std::string_view KindText(MessageKind kind);
std::optional<MessageKind> KindFromText(std::string_view text);

// The longest datagram taken in: the longest payload (a 100-character message) in Shift-JIS
// with room to spare. Longer datagrams are dropped unread.
constexpr std::size_t kMaxDatagramBytes = 512;
constexpr std::size_t kHeaderLength = 23;
// Messages to the other side are trimmed and cut to this many characters.
constexpr std::size_t kMaxMessageCharacters = 100;

struct MatchMessage {
    MessageKind kind = MessageKind::SearchCheck;
    std::string addressField;  // characters 8-22 as received, trailing spaces kept
    Ipv4 sender;               // that field read as an address
    std::string payload;       // UTF-8
    std::string payloadBytes;  // the payload as received (Shift-JIS), for an unchanged echo
};

// Reads one datagram; nullopt for anything malformed (too long, not Shift-JIS, wrong layout,
// unknown kind, a sender address that is not a well-formed unicast address).
std::optional<MatchMessage> ParseDatagram(std::string_view bytes);

// Writes one datagram from this program's own address; the payload is UTF-8.
std::string FormatDatagram(MessageKind kind, const Ipv4& ownAddress, std::string_view payloadUtf8);

// The same with a payload that is already Shift-JIS bytes.
std::string FormatDatagramBytes(MessageKind kind, const Ipv4& ownAddress, std::string_view payloadSjis);

// A text a player typed for the other side: trimmed of spaces at both ends, control characters
// other than line breaks and tabs removed, at most 100 characters.
std::string TrimMessage(std::string_view utf8);

}  // namespace zephron::network
