#include "network/model/match_message.h"

#include <array>
#include <utility>

#include "core/sjis.h"

namespace zephron::network {
namespace {

constexpr std::array<std::pair<MessageKind, std::string_view>, 21> kKinds{{
    {MessageKind::SearchCheck, "tsnchk"},
    {MessageKind::SearchReply, "tsnOK "},
    {MessageKind::Request, "taireq"},
    {MessageKind::RequestAccepted, "taiOK "},
    {MessageKind::RequestDeclined, "taiNG "},
    {MessageKind::BattingOrder, "taisem"},
    {MessageKind::RequesterHandicap, "taihd1"},
    {MessageKind::RequestedHandicap, "taihd2"},
    {MessageKind::PitchingPoints, "taipp "},
    {MessageKind::RequesterMessage, "taimsg"},
    {MessageKind::ConditionsAccepted, "taiOK3"},
    {MessageKind::ConditionsRefused, "taiNG3"},
    {MessageKind::ReplyMessage, "taims2"},
    {MessageKind::MatchStopped, "taiNG2"},
    {MessageKind::PlayHello, "tmhelo"},
    {MessageKind::PlayPitch, "tmpich"},
    {MessageKind::PlaySwing, "tmswng"},
    {MessageKind::PlayResult, "tmball"},
    {MessageKind::PlayInvalid, "tmbad "},
    {MessageKind::PlayAck, "tmack "},
    {MessageKind::PlayKeepAlive, "tmkeep"},
}};

bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Shift-JIS text that decodes without a replacement character: every lead byte has a trail
// byte and every character exists in the code page. Control characters other than line breaks
// and tabs are refused too: a peer has no business sending them.
bool isCleanSjis(std::string_view bytes, std::string& utf8) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (isLeadByte(b)) {
            ++i;
            continue;
        }
        if (b < 0x20 && b != '\r' && b != '\n' && b != '\t')
            return false;
        if (b == 0x7F)
            return false;
    }
    utf8 = core::sjis::toUtf8(bytes);
    return utf8.find("\xEF\xBF\xBD") == std::string::npos;
}

// Number of characters (code points) of UTF-8 text.
std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

}  // namespace

std::string_view KindText(MessageKind kind) {
    for (const auto& [k, text] : kKinds) {
        if (k == kind)
            return text;
    }
    return {};
}

bool IsPlayKind(MessageKind kind) {
    return kind >= MessageKind::PlayHello;
}

std::optional<MessageKind> KindFromText(std::string_view text) {
    for (const auto& [k, t] : kKinds) {
        if (t == text)
            return k;
    }
    return std::nullopt;
}

std::optional<MatchMessage> ParseDatagram(std::string_view bytes) {
    if (bytes.size() < kHeaderLength || bytes.size() > kMaxDatagramBytes)
        return std::nullopt;
    // The header is ASCII, so its characters are its bytes.
    for (std::size_t i = 0; i < kHeaderLength; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return std::nullopt;
    }
    if (bytes[6] != '|' || bytes[22] != '|')
        return std::nullopt;
    const auto kind = KindFromText(bytes.substr(0, 6));
    if (!kind)
        return std::nullopt;
    const std::string_view field = bytes.substr(7, kAddressFieldLength);
    const auto sender = ParseHeaderAddress(field);
    if (!sender)
        return std::nullopt;
    MatchMessage message;
    if (!isCleanSjis(bytes.substr(kHeaderLength), message.payload))
        return std::nullopt;
    message.payloadBytes = std::string(bytes.substr(kHeaderLength));
    message.kind = *kind;
    message.addressField = std::string(field);
    message.sender = *sender;
    return message;
}

std::string FormatDatagramBytes(MessageKind kind, const Ipv4& ownAddress, std::string_view payloadSjis) {
    std::string out(KindText(kind));
    out += '|';
    out += ownAddress.headerField();
    out += '|';
    out += payloadSjis;
    return out;
}

std::string FormatDatagram(MessageKind kind, const Ipv4& ownAddress, std::string_view payloadUtf8) {
    return FormatDatagramBytes(kind, ownAddress, core::sjis::fromUtf8(payloadUtf8));
}

std::string TrimMessage(std::string_view text) {
    // Control characters other than line breaks and tabs would make the other side drop the
    // message.
    // Through the code page first: what the other side will see, and never more than two
    // bytes a character on the wire.
    const std::string representable = core::sjis::toUtf8(core::sjis::fromUtf8(text));
    std::string clean;
    for (char c : representable) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\n' && c != '\r' && c != '\t') || b == 0x7F)
            continue;
        clean += c;
    }
    std::string_view utf8 = clean;
    // Full-width spaces count as spaces too: the typed text is Japanese.
    constexpr std::string_view kWideSpace = "\xE3\x80\x80";
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        if (!utf8.empty() && isSpace(utf8.front())) {
            utf8.remove_prefix(1);
            trimmed = true;
        } else if (utf8.starts_with(kWideSpace)) {
            utf8.remove_prefix(3);
            trimmed = true;
        }
        if (!utf8.empty() && isSpace(utf8.back())) {
            utf8.remove_suffix(1);
            trimmed = true;
        } else if (utf8.ends_with(kWideSpace)) {
            utf8.remove_suffix(3);
            trimmed = true;
        }
    }
    if (characterCount(utf8) <= kMaxMessageCharacters)
        return std::string(utf8);
    std::size_t n = 0, end = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (n == kMaxMessageCharacters) {
                end = i;
                break;
            }
            ++n;
        }
    }
    return std::string(utf8.substr(0, end));
}

}  // namespace zephron::network
