// The results list (frmEndGame) as text: one line per match of the file, with its first date,
// winner and loser; and the full-width names it shows.
#pragma once

#include <string>
#include <vector>

#include "pennant/model/pennant_file.h"
#include "pennant/model/standings.h"

namespace zephron::pennant {

inline constexpr char kResultsHeader[] = "試合|初回試合日|勝者   (レベル)|敗者   (レベル)|";

struct ResultLine {
    int matchNumber = 0;
    std::string firstDate;  // yyyymmdd, tells apart the matches of merged pennants
    std::string text;
};
// Consecutive entries with the same match number form a match; match 0 (a roster) gives no line.
std::vector<ResultLine> ResultsList(const PennantImage& image, const PlayerDirectory& players);

// The text converted to full-width characters: ASCII, the space and half-width katakana (with
// their voicing marks joined).
std::string ToFullWidth(const std::string& utf8);
// A name cell: full-width, padded with ideographic spaces and cut to five characters.
std::string FiveCharacterName(const std::string& utf8);
// "yyyymmdd" as "yyyy/mm/dd".
std::string SlashedDate(const std::string& yyyymmdd);

}  // namespace zephron::pennant
