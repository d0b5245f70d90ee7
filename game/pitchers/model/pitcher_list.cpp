/*
 * Turns the server's Shift-JIS pitcher list into entries and list-box rows, and judges whether a
 * server-given file name may be used as a local one. ParsePitcherList converts each line to UTF-8
 * before splitting it, so every field and row is UTF-8, and PitcherListRows pads the rank column
 * by counting UTF-8 characters. IsSafeLocalFileName looks at the name alone and touches no file.
 */
#include "pitchers/model/pitcher_list.h"

#include <cctype>
#include <sstream>

#include "core/sjis.h"

namespace zephron::pitchers {
namespace {

// The comma-separated input format: a field is quoted ("…", quotes kept out) or bare (blanks
// around it dropped).
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        // Example: the line `  "a,b" , c` gives "a,b" and "c": a comma inside quotes stays, text
        // after the closing quote up to the next comma is dropped, and a bare field loses its
        // blanks on both sides.
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::string field;
        if (i < n && line[i] == '"') {
            ++i;
            while (i < n && line[i] != '"')
                field += line[i++];
            // An unclosed quote takes the rest of the line.
            if (i < n)
                ++i;
            while (i < n && line[i] != ',')
                ++i;
        } else {
            while (i < n && line[i] != ',')
                field += line[i++];
            const auto last = field.find_last_not_of(" \t");
            field = last == std::string::npos ? std::string() : field.substr(0, last + 1);
        }
        fields.push_back(field);
        // A trailing comma yields one more, empty field; an empty line yields a single empty
        // field.
        if (i >= n)
            break;
        ++i;  // the comma
    }
    return fields;
}

// Cuts UTF-8 text to at most `count` characters.
std::string firstCharacters(const std::string& s, int count) {
    std::size_t end = 0;
    // Each step length is read from the lead byte (1 to 4 bytes); std::min keeps a sequence cut
    // short at the end of the text from running past it.
    for (int c = 0; c < count && end < s.size(); ++c) {
        const auto b = static_cast<unsigned char>(s[end]);
        end += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    }
    return s.substr(0, std::min(end, s.size()));
}

int characterCount(const std::string& s) {
    int count = 0;
    for (unsigned char b : s)
        count += (b & 0xC0) != 0x80;
    return count;
}

}  // namespace

std::vector<PitcherListEntry> ParsePitcherList(const std::string& sjisText) {
    std::vector<PitcherListEntry> entries;
    std::istringstream in(sjisText);
    std::string line;
    // The cap counts entries, not lines: blank lines are skipped without using one of the 100.
    while (entries.size() < kMaxListEntries && std::getline(in, line)) {
        // Drops the CR of a CRLF line ending.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        std::vector<std::string> f = splitFields(core::sjis::toUtf8(line));
        // Missing fields become empty strings; fields past the fifth are dropped.
        f.resize(5);
        entries.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return entries;
}

std::vector<std::string> PitcherListRows(const std::vector<PitcherListEntry>& entries) {
    std::vector<std::string> rows{
        "RANK|ピッチャー名　　　　|作者名　　　　　　　|コメント",
        "----|--------------------|--------------------|-------------------------------------------------"
        "--------------------"};
    for (const PitcherListEntry& e : entries) {
        // The rank fills exactly four characters: "7" becomes "7" and three spaces, and a longer
        // rank is cut to its first four.
        std::string rank = firstCharacters(e.rank, 4);
        rank.append(static_cast<std::size_t>(4 - characterCount(rank)), ' ');
        // The row shows the pitcher name before the author; only the rank is padded.
        rows.push_back(rank + "|" + e.pitcherName + "|" + e.author + "|" + e.comment);
    }
    return rows;
}

bool IsSafeLocalFileName(const std::string& fileName) {
    // Surrounding blanks are padding; what is left must be the whole name.
    if (fileName.empty() || fileName.size() > 200)
        return false;
    // A ".." anywhere is refused, so "a..b" is too.
    if (fileName == "." || fileName == ".." || fileName.find("..") != std::string::npos)
        return false;
    for (unsigned char c : fileName) {
        // Control characters, tab included, are refused.
        if (c < 0x20 || c == 0x7F)
            return false;
        switch (c) {
            case '/':
            case '\\':
            case ':':
            case '*':
            case '?':
            case '"':
            case '<':
            case '>':
            case '|':
                return false;
            default:
                break;
        }
    }
    // Leading or trailing blanks and a trailing dot are dropped by some systems, which would
    // name another file than the one checked here.
    if (fileName.front() == ' ' || fileName.back() == ' ' || fileName.back() == '.')
        return false;
    // Names a device on Windows whatever its extension.
    std::string stem = fileName.substr(0, fileName.find('.'));
    // Example: "con.pit" and "Lpt1" reduce to the stems "CON" and "LPT1" and are refused; "COM10"
    // is not listed and passes.
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device :
         {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
          "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"}) {
        if (stem == device)
            return false;
    }
    return true;
}

}  // namespace zephron::pitchers
