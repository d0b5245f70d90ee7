/*
 * Builds the text lines of the match results list from a pennant image, with helpers that format
 * its cells: full-width names, fixed five-character names and slashed dates. ResultsList groups
 * consecutive entries sharing a match number, skips the roster group, and lineFor turns each group
 * into one line with the match's earliest date, its first-place player and its lowest-placed
 * ranked player. Strings are handled as UTF-8 through local decode and encode functions working on
 * code points.
 */
#include "pennant/model/results_list.h"

#include <algorithm>
#include <cstdio>

namespace zephron::pennant {

namespace {

// The lead byte alone chooses 0 to 3 continuation bytes, whose low six bits are shifted in; a
// sequence cut off at the end yields a code point from the bytes present.
std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        ++i;
        for (; extra > 0 && i < s.size(); --extra, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// Chooses the length by size: below 0x80 one byte, below 0x800 two, below 0x10000 three, otherwise
// four.
std::string encode(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Half-width katakana U+FF61 … U+FF9F and their full-width forms.
constexpr char16_t kKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

// A kana in either range followed by U+FF9E is replaced by the next code point; only the second
// range also takes U+FF9F, giving the code point two further on.
bool takesVoicing(char32_t kana) {
    return (kana >= 0x30AB && kana <= 0x30C8) || (kana >= 0x30CF && kana <= 0x30DB);
}
bool takesSemiVoicing(char32_t kana) {
    return kana >= 0x30CF && kana <= 0x30DB;
}

}  // namespace

// Space becomes U+3000 and 0x21 to 0x7E are shifted by 0xFEE0, e.g. 'A' (0x41) becomes U+FF21;
// half-width kana are looked up in kKana by their offset from U+FF61, and a following U+FF9E or
// U+FF9F is merged in and skipped.
std::string ToFullWidth(const std::string& utf8) {
    const std::vector<char32_t> in = decode(utf8);
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        if (c == 0x20) {
            out.push_back(0x3000);
        } else if (c >= 0x21 && c <= 0x7E) {
            out.push_back(c + 0xFEE0);
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            char32_t kana = kKana[c - 0xFF61];
            const char32_t next = i + 1 < in.size() ? in[i + 1] : 0;
            // Tested before takesVoicing because U+30A6 is in neither range and its merged form is
            // not at +1.
            if (next == 0xFF9E && kana == 0x30A6) {
                kana = 0x30F4;  // ヴ
                ++i;
            } else if (next == 0xFF9E && takesVoicing(kana)) {
                kana += 1;
                ++i;
            } else if (next == 0xFF9F && takesSemiVoicing(kana)) {
                kana += 2;
                ++i;
            }
            out.push_back(kana);
        } else {
            // Anything else, including text already full-width, is kept as it is.
            out.push_back(c);
        }
    }
    return encode(out);
}

std::string FiveCharacterName(const std::string& utf8) {
    // Example: "ab" becomes "ａｂ" plus three U+3000 spaces; a seven-character name is cut to its
    // first five.
    std::vector<char32_t> name = decode(ToFullWidth(utf8));
    if (name.size() < 5)
        name.insert(name.end(), 5, 0x3000);
    name.resize(5);
    return encode(name);
}

std::string SlashedDate(const std::string& d) {
    // Expects yyyymmdd: "20261213" becomes "2026/12/13"; shorter strings are returned unchanged
    // and characters past the eighth are dropped.
    if (d.size() < 8)
        return d;
    return d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2);
}

namespace {

std::string nameCell(const std::string& name, int level) {
    // Level 10 gets one space instead of two so the cell keeps one width: "  (9)" and " (10)".
    return FiveCharacterName(name) + (level == 10 ? " (" : "  (") + std::to_string(level) + ")";
}

ResultLine lineFor(const std::vector<PennantEntry>& match, const PlayerDirectory& players) {
    ResultLine line;
    // The group must be non-empty; its front entry gives the number and the starting date.
    line.matchNumber = match.front().matchNumber;
    line.firstDate = match.front().date;
    const PennantEntry* winner = nullptr;
    const PennantEntry* loser = nullptr;
    for (const PennantEntry& e : match) {
        // String comparison picks the earliest date, which orders fixed-width yyyymmdd text
        // correctly.
        line.firstDate = std::min(line.firstDate, e.date);
        if (e.rank == '1' && winner == nullptr)
            winner = &e;
        // The loser is the entry with the highest rank value above 0, the first one on ties; it is
        // shown only when an entry with rank '1' exists.
        if (e.rankValue() > 0 && (loser == nullptr || e.rankValue() > loser->rankValue()))
            loser = &e;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%4d", line.matchNumber);
    const std::string unranked = "－－－－－  (0)";
    line.text =
        std::string(number) + "|" + SlashedDate(line.firstDate) + "|" +
        (winner ? nameCell(players.nameOf(winner->playerCode), winner->levelValue()) : unranked) + "|" +
        (winner && loser ? nameCell(players.nameOf(loser->playerCode), loser->levelValue()) : unranked) + "|";
    return line;
}

}  // namespace

std::vector<ResultLine> ResultsList(const PennantImage& image, const PlayerDirectory& players) {
    std::vector<ResultLine> lines;
    std::vector<PennantEntry> run;
    // Emits a line for the pending group unless it is the roster (match number 0), then empties
    // it.
    auto close = [&]() {
        if (!run.empty() && run.front().matchNumber != 0)
            lines.push_back(lineFor(run, players));
        run.clear();
    };
    for (const PennantEntry& e : image.entries()) {
        // A group ends whenever the match number changes, so one match's entries must be adjacent
        // in the image; a number that reappears later yields a second line.
        if (!run.empty() && run.front().matchNumber != e.matchNumber)
            close();
        run.push_back(e);
    }
    close();
    return lines;
}

}  // namespace zephron::pennant
