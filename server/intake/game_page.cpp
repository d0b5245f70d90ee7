/*
 * Renders one ranked game as an HTML page: a card with rank, score, name, message, date and level,
 * then a ten-ball table rebuilt from the stored replay, then a download link for the replay.
 * BallsOfReplay decodes and validates the replay and recomputes each ball's points. Any failure
 * gives an empty list, which ballTable shows as a one-line notice instead of a table. Name,
 * message and pitch names are HTML-escaped before they go into the page.
 */
#include "game_page.h"

#include "core/pitch_tables.h"
#include "core/replay_record.h"
#include "html_page.h"
#include "level_page.h"
#include "page_frame.h"
#include "page_names.h"
#include "summary_line.h"

namespace zephron::server {
namespace {

struct ClassLook {
    core::PointClass pointClass;
    const char* css;
    const char* caption;
};

// In the order of the ranking window's legend.
constexpr ClassLook kClassLooks[] = {
    {core::PointClass::HomeRun, "c-homerun", "ホームラン"},
    {core::PointClass::StrongHit, "c-strong", "強打"},
    {core::PointClass::Hit, "c-hit", "ヒット"},
    {core::PointClass::WeakHit, "c-weak", "ヘボピー"},
    {core::PointClass::Miss, "c-miss", "空振り・見逃し"},
};

const ClassLook& lookOf(core::PointClass pointClass) {
    for (const ClassLook& look : kClassLooks)
        if (look.pointClass == pointClass)
            return look;
    // Any class not listed in the table is drawn as a miss.
    return kClassLooks[4];
}

std::string ballTable(const std::vector<BallLine>& balls) {
    if (balls.empty())
        return "<p class=\"empty\">この記録の配球は表示できません。</p>\n";
    std::string html = "<table>\n<tr><th class=\"n\">球</th><th class=\"n\">得点</th><th>球種</th></tr>\n";
    for (const BallLine& b : balls) {
        // Points are coloured by their class, and a serious pitch name gets its own class.
        html += "<tr><td class=\"n\">" + std::to_string(b.ball) + "</td><td class=\"p " +
                lookOf(b.pointClass).css + "\">" + std::to_string(b.points) + "点</td><td" +
                (b.serious ? " class=\"serious\"" : "") + ">" + HtmlEscaped(b.pitchName) + "</td></tr>\n";
    }
    html += "</table>\n<ul class=\"legend\">";
    for (const ClassLook& look : kClassLooks)
        html += std::string("<li><i class=\"") + look.css + "\"></i>" + look.caption + "</li>";
    return html +
           "</ul>\n<p "
           "class=\"note\">"
           "10球目はチャンスボール（得点２倍）。色は半分にした得点で分けます。赤い球種は本気の球です。</p>\n";
}

}  // namespace

std::vector<BallLine> BallsOfReplay(const core::Bytes& replay) {
    // A replay of the wrong length is rejected before decoding.
    if (replay.size() != core::kReplayRecordSize)
        return {};
    const core::ReplayRecord record = core::DecodeReplayRecord(replay.data(), replay.size());
    if (!core::ValidateReplay(record))
        return {};
    const auto points = core::RecomputeBalls(record);
    std::vector<BallLine> balls;
    // Balls are numbered 1 to 10, matching the record's per-ball arrays and the recomputed points.
    for (int i = 1; i <= 10; ++i) {
        const int speed = core::SpeedCodeToType(record.speedCode[i]);
        // Stop and special codes are stored as digit characters, so '2' becomes 2; the speed code
        // needs its own mapping.
        const core::PitchRecord pitch{static_cast<std::int16_t>(speed),
                                      static_cast<std::int16_t>(record.stopCode[i] - '0'),
                                      static_cast<std::int16_t>(record.specialCode[i] - '0')};
        balls.push_back({i, points[i].points, core::PitchName(pitch), speed > 9,
                         core::ClassifyPoints(points[i].points, i == 10)});
    }
    return balls;
}

std::string GamePageHtml(const RankedGame& game) {
    const RankedEntry& e = game.entry;
    const std::string level = "レベル" + std::to_string(e.level);
    // An empty name shows a placeholder, and below an empty message shows a dash.
    const std::string name = e.name.empty() ? "（名前なし）" : HtmlEscaped(e.name);
    // The level's page that lists this rank (the first of equal scores).
    const std::string levelPage = LevelPageName(e.level, (e.rank - 1) / kRowsPerPage + 1);
    std::string html = PageStart(level + " " + std::to_string(e.rank) + "位の記録") + LevelLinks(e.level);
    html += "<div class=\"card\">\n<div class=\"rank\">" + level + " " + std::to_string(e.rank) +
            "位 <small>（登録数 " + std::to_string(game.entries) +
            " 件）</small></div>\n<div class=\"score\">" + std::to_string(e.score) +
            "点</div>\n<dl class=\"facts\"><dt>名前</dt><dd><a href=\"" + PlayerPageName(e.playerKey) +
            "\">" + name + "</a></dd><dt>一言</dt><dd>" + (e.message.empty() ? "―" : HtmlEscaped(e.message)) +
            "</dd><dt>記録日</dt><dd>" + DateTextOfDayNumber(e.gameDate) +
            "</dd><dt>レベル</dt><dd><a href=\"" + levelPage + "\">" + level + "</a></dd></dl>\n</div>\n";
    html += "<h2>配球リスト</h2>\n" + ballTable(BallsOfReplay(game.replay));
    // The same file name is used for the download attribute and for the note below the link.
    const std::string file = ReplayDownloadName(e.level, e.id);
    html += "<h2>リプレイ</h2>\n<a class=\"button\" href=\"" + ReplayAddress(e.id) +
            "\" type=\"application/x-zephron-replay\" download=\"" + file +
            "\">リプレイファイルをダウンロード</a>\n" + "<p class=\"note\">" + file +
            "（258バイト）。ザルバトを入れたパソコンで開くと、リプレイモードで１球ずつ再生できます。</p>\n";
    html += "<p><a href=\"" + PlayerPageName(e.playerKey) +
            "\">この選手の記録をすべて見る</a> ・ <a href=\"" + levelPage + "\">" + level +
            "のランキングへ</a></p>\n";
    return html + PageEnd();
}

}  // namespace zephron::server
