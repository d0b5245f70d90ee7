#include "records/model/record_file_name.h"

#include <array>

#include "core/program_folder.h"

using namespace zephron::core;

namespace zephron::records {
namespace {

constexpr char kEscape = '%';

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c - 'a' + 10;
}

void appendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kEscape;
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// Characters no file name may hold on any system the game runs on.
bool forbiddenAscii(unsigned char c) {
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '/':
        case '\\':
        case '|':
        case '?':
        case '*':
            return true;
        default:
            return false;
    }
}

// Length of the well-formed UTF-8 sequence starting at `i`, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows opens a device instead of a file for these names, whatever the extension.
bool reservedDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    std::string upper;
    for (char c : base)
        upper += asciiUpper(c);
    static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    for (std::string_view reserved : kPlain) {
        if (upper == reserved)
            return true;
    }
    if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0))
        return false;
    const std::string_view digit = std::string_view(upper).substr(3);
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
           digit == "\xC2\xB2" || digit == "\xC2\xB3";  // superscript one, two, three
}

}  // namespace

std::string RecordFileStem(std::string_view playerName) {
    const std::string name = TrimSpaces(playerName);
    // An empty name would give the bare extension; a single space never survives trimming,
    // so its escaped form is free for it.
    if (name.empty())
        return "%20";
    std::string stem;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            // A '%' is escaped only where it would read back as an escape, so "100%" stays plain.
            const bool looksEscaped =
                c == kEscape && i + 2 < name.size() && isHex(name[i + 1]) && isHex(name[i + 2]);
            // A leading dot hides the file on Unix and starts "." and ".." everywhere.
            if (forbiddenAscii(c) || looksEscaped || (i == 0 && c == '.'))
                appendEscaped(stem, c);
            else
                stem += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(name, i);
        if (length == 0) {
            appendEscaped(stem, c);
            ++i;
        } else {
            stem.append(name, i, length);
            i += length;
        }
    }
    // The first character of a device name is a plain letter; escaping it is enough.
    if (reservedDeviceName(stem)) {
        std::string escaped;
        appendEscaped(escaped, static_cast<unsigned char>(stem[0]));
        stem = escaped + stem.substr(1);
    }
    return stem;
}

std::string RecordFileName(std::string_view playerName) {
    return RecordFileStem(playerName) + kRecordExtension;
}

std::string RecordFilePath(const std::string& programFolder, std::string_view playerName) {
    return ProgramFile(programFolder, RecordFileName(playerName));
}

std::string PlayerNameFromRecordStem(std::string_view stem) {
    std::string name;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        if (stem[i] == kEscape && i + 2 < stem.size() && isHex(stem[i + 1]) && isHex(stem[i + 2])) {
            name += static_cast<char>(hexValue(stem[i + 1]) * 16 + hexValue(stem[i + 2]));
            i += 2;
        } else {
            name += stem[i];
        }
    }
    // Names are trimmed before they are encoded; this also brings the empty name back from "%20".
    return TrimSpaces(name);
}

}  // namespace zephron::records
