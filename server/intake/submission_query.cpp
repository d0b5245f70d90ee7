/*
 * Parses and validates the intake query string into a SubmissionQuery. ParseSubmissionQuery first
 * splits the text on "&" and "=" and fills one slot per known key, refusing with BadQuery any
 * malformed, unknown, repeated or missing key. Only then does it check each value in turn, the
 * user id, then the level, then the serial, so a refusal names the first bad field.
 */
#include "submission_query.h"

#include "ascii_checks.h"

namespace zephron::server {
namespace {

constexpr std::size_t kLongestQuery = 256;

}  // namespace

bool IsUserId(std::string_view text) {
    if (text.size() != 6)
        return false;
    for (char c : text) {
        if (!IsAsciiAlnum(c))
            return false;
    }
    return true;
}

int LevelFromText(std::string_view text) {
    if (text == "10")
        return 10;
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9')
        return text[0] - '0';
    return 0;
}

std::string LevelTextFor(int level) {
    return std::to_string(level);
}

QueryParse ParseSubmissionQuery(std::string_view q) {
    QueryParse result;
    // Checked before any splitting, so an overlong query is refused unparsed.
    if (q.size() > kLongestQuery) {
        result.refusal = Refusal::BadQuery;
        return result;
    }
    std::optional<std::string_view> userId, level, serial;
    std::size_t start = 0;
    // The "<=" lets the pair after a final "&" be read: an empty query or a trailing "&" yields an
    // empty pair with no "=", which is refused.
    while (start <= q.size()) {
        const std::size_t end = std::min(q.find('&', start), q.size());
        const std::string_view pair = q.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            result.refusal = Refusal::BadQuery;
            return result;
        }
        const std::string_view key = pair.substr(0, eq);
        const std::string_view value = pair.substr(eq + 1);
        std::optional<std::string_view>* slot = key == "userid"   ? &userId
                                                : key == "level"  ? &level
                                                : key == "serial" ? &serial
                                                                  : nullptr;
        // A second "userid=" finds its slot already set and is refused rather than replacing the
        // first value.
        if (slot == nullptr || slot->has_value()) {
            result.refusal = Refusal::BadQuery;
            return result;
        }
        *slot = value;
        start = end + 1;
    }
    if (!userId || !level || !serial) {
        result.refusal = Refusal::BadQuery;
        return result;
    }
    SubmissionQuery query;
    if (!IsUserId(*userId)) {
        result.refusal = Refusal::BadUserId;
        return result;
    }
    query.userId = std::string(*userId);
    query.level = LevelFromText(*level);
    if (query.level == 0) {
        result.refusal = Refusal::BadLevel;
        return result;
    }
    query.levelText = LevelTextFor(query.level);
    // Four digits with no leading zero keep the value in 1000-9999, so "0999" and "12345" are
    // refused and stoi cannot overflow.
    if (serial->size() != 4 || !AllDigits(*serial) || (*serial)[0] == '0') {
        result.refusal = Refusal::BadSerial;
        return result;
    }
    query.serial = std::stoi(std::string(*serial));
    result.query = query;
    return result;
}

}  // namespace zephron::server
