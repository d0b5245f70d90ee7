/*
 * Provides ASCII-only text helpers over string_view. AsciiUpper folds only a to z, so bytes of
 * multi-byte text are never changed and such text compares byte for byte. EqualsNoCase builds on
 * AsciiUpper, FindNoCase scans with EqualsNoCase, and ContainsNoCase and EndsWithNoCase reuse
 * those. Trim and CutAt return views into their input, so the input must outlive the result.
 * ToFullWidth writes printable ASCII as its UTF-8 full-width form.
 */
#include "setup/model/text_util.h"

namespace zephron::setup {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = AsciiUpper(c);
    }
    return upper;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Different lengths can never match, so the byte loop always runs over equal sizes.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    // An empty needle matches at `from` itself, as long as `from` is not past the end.
    if (needle.empty()) {
        return from <= text.size() ? from : std::string_view::npos;
    }
    // The condition adds to i instead of subtracting from the size, so a needle longer than the
    // text, or a `from` past the end, gives npos without wrapping around.
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (EqualsNoCase(text.substr(i, needle.size()), needle)) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool ContainsNoCase(std::string_view text, std::string_view needle) {
    return FindNoCase(text, needle) != std::string_view::npos;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test comes first, so substr is never given a start past the text.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view Trim(std::string_view text) {
    // Only spaces and tabs count as blanks. Newlines, carriage returns and the ideographic space
    // stay.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view CutAt(std::string_view text, char separator) {
    const std::size_t at = text.find(separator);
    // With no separator, the whole view is returned unchanged.
    return at == std::string_view::npos ? text : text.substr(0, at);
}

std::string ToFullWidth(std::string_view text) {
    std::string wide;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            wide += "\u3000";
        } else if (byte > 0x20 && byte < 0x7f) {
            // U+FF01..U+FF5E in UTF-8: EF BC xx for the first 63, EF BD xx for the rest.
            const unsigned code = 0xff01 + (byte - 0x21);
            wide += static_cast<char>(0xe0 | (code >> 12));
            wide += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            wide += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            // Control bytes, DEL and every byte of 0x80 or above pass through unchanged, so
            // existing UTF-8 text survives.
            wide += c;
        }
    }
    return wide;
}

}  // namespace zephron::setup
