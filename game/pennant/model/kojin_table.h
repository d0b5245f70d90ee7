// The per-player statistics window (frmLKojin) as text and colours: one row per level and the
// total, the title labels a player holds, the triple crowns and the correction percentage.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pennant/model/league_table.h"
#include "pennant/model/standings.h"

namespace zephron::pennant {

inline constexpr int kKojinColumns = 16;
// "試", "勝", "負", "勝率", "負率", "本", "平均本", "強", "ヒ", "ヘ", "空", "平均空", "打率", "平均点",
// "平均位", "平均チ".
const std::array<const char*, kKojinColumns>& KojinCaptions();

using KojinRow = std::array<TableCell, kKojinColumns>;

struct KojinView {
    std::array<KojinRow, 11> rows;      // levels 1-10, then "計"
    std::vector<std::string> titles;    // the held, enabled titles, in the setup order
    std::optional<std::string> crown;   // "三 冠 王" or "負の三冠王"
    bool crownIsPositive = false;       // blue on 0xC0FFFF, else red on 0xC0FFC0
    std::string correction = "------";  // "補正率"
};

// The window for participant `code` among `standings` (coloured against every participant).
// `correctionPercent` is the participant's percentage when corrections apply to the next match.
KojinView KojinFor(const Standings& standings, const PennantHeader& header, int code,
                   std::optional<int> correctionPercent);

}  // namespace zephron::pennant
