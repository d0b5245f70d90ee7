/*
 * Builds what zppennant prints about a pennant file and renders it as text or JSON.
 * ReportPennantFile reads the pennant file and the player directory. ReportPennant then gathers
 * the overview, the title points switch, the next match's correction percents and the results list
 * into one PennantReport. FormatText lays this out as a fixed-width table with titles under each
 * row, and FormatJson writes the same figures as one object with raw integer averages.
 */
#include "pennant_report.h"

#include <cstdio>
#include <filesystem>

#include "pennant/model/lottery.h"
#include "tool_text.h"

namespace zephron::zppennant {

using pennant::StandingRow;
using pennant::TitleFlag;
using pennant::TitleKind;

ReportLoad ReportPennantFile(const std::string& path, const std::string& playersPath) {
    ReportLoad load;
    pennant::PennantLoad file = pennant::ReadPennantFile(path);
    // A pennant file that cannot be read stops here, before any player file is looked at.
    if (file.error) {
        load.error = file.error;
        return load;
    }
    std::string players = playersPath;
    if (players.empty()) {
        // Without --players, the PLAYER.DAT in the pennant file's own directory is used; the path
        // is read as UTF-8, the encoding that Utf8Arguments gives.
        const std::filesystem::path beside = core::pathFromUtf8(path).parent_path() / "PLAYER.DAT";
        players = beside.string();
    }
    load.report = ReportPennant(*file.pennant, pennant::ReadPlayerDirectory(players));
    return load;
}

PennantReport ReportPennant(const pennant::LoadedPennant& pennant, const pennant::PlayerDirectory& players) {
    PennantReport report;
    report.overview = pennant::BuildOverview(pennant, players);
    // The header stores the switch as a character, and only '1' turns title points on.
    report.titlePointsOn = pennant.state.header.titlePointsOn == '1';
    // The same rule as the per-player window's "補正率".
    const auto percents = pennant::NextMatchCorrections(report.overview, pennant.state);
    // No value means no correction for the next match, and correctionPercent then keeps its
    // default.
    report.correctionActive = percents.has_value();
    if (percents)
        report.correctionPercent = *percents;
    report.results = pennant::ResultsList(pennant.image, players);
    return report;
}

namespace {

int titleState(const StandingRow& row, TitleFlag flag) {
    // Title kinds and title flags are indexed separately. The kind whose flag matches is looked
    // up, and its state is read at that kind's index; a flag that no kind maps to gives 0.
    for (int k = 0; k < pennant::kTitleKinds; ++k) {
        if (pennant::FlagOf(static_cast<TitleKind>(k)) == flag)
            return row.title.states[static_cast<std::size_t>(k)];
    }
    return 0;
}

std::string optionalString(const std::optional<std::string>& text) {
    return text ? tools::JsonString(*text) : std::string("null");
}

std::string boolean(bool value) {
    return value ? "true" : "false";
}

}  // namespace

std::string FormatJson(const PennantReport& report) {
    const pennant::PennantOverview& o = report.overview;
    std::string json = "{";
    json += "\"participants\":" + std::to_string(o.participants);
    json += ",\"matchCount\":" + std::to_string(o.matchCount);
    json += ",\"matchesStarted\":" + std::to_string(o.matchesStarted);
    json += ",\"completeMatches\":" + std::to_string(o.completeMatches);
    json += ",\"titlePointValue\":" + std::to_string(o.titlePointValue);
    json += ",\"over\":" + boolean(o.over);
    json += ",\"champion\":" + optionalString(o.champion);
    json += ",\"nextMatchButton\":" + optionalString(o.nextMatchButton);
    json += ",\"skippedEnabled\":" + boolean(o.skippedEnabled);
    json += ",\"standings\":[";
    for (std::size_t i = 0; i < o.standings.rows.size(); ++i) {
        const StandingRow& r = o.standings.rows[i];
        json += i ? ",{" : "{";
        json += "\"code\":" + std::to_string(r.playerCode);
        json += ",\"name\":" + tools::JsonString(r.name);
        json += ",\"games\":" + std::to_string(r.games);
        json += ",\"wins\":" + std::to_string(r.wins);
        json += ",\"losses\":" + std::to_string(r.losses);
        json += ",\"winPoints\":" + std::to_string(r.winPoints);
        json += ",\"titlePoints\":" + std::to_string(r.title.titlePoints);
        json += ",\"total\":" + std::to_string(r.total(report.titlePointsOn));
        json += ",\"homeRuns\":" + std::to_string(r.homeRuns);
        // Averages stay integers here: average in thousandths and averageLevel in hundredths,
        // whereas the text table prints the level as a decimal.
        json += ",\"average\":" + std::to_string(r.averageThousandths());
        json += ",\"runsBattedIn\":" + std::to_string(r.runsBattedIn);
        json += ",\"misses\":" + std::to_string(r.misses);
        json += ",\"averageLevel\":" + std::to_string(r.averageLevelHundredths());
        json += ",\"chancePoints\":" + std::to_string(r.chancePoints);
        json += ",\"strongHits\":" + std::to_string(r.strongHits);
        json += ",\"hits\":" + std::to_string(r.hitsOnly);
        json += ",\"weakHits\":" + std::to_string(r.weakHits);
        json += ",\"redraws\":" + std::to_string(r.redrawsLeft);
        json += ",\"titles\":{";
        // Keys are the title names and values are the states: positive for a title, negative for
        // last place, and 0 for none.
        for (int f = 0; f < pennant::kTitleKinds; ++f) {
            const auto flag = static_cast<TitleFlag>(f);
            json += (f ? "," : "") + tools::JsonString(pennant::TitleName(flag)) + ":" +
                    std::to_string(titleState(r, flag));
        }
        json += "}}";
    }
    json += "],\"correction\":{\"active\":" + boolean(report.correctionActive) + ",\"percent\":[";
    for (std::size_t i = 0; i < report.correctionPercent.size(); ++i)
        json += (i ? "," : "") + std::to_string(report.correctionPercent[i]);
    json += "]},\"results\":[";
    for (std::size_t i = 0; i < report.results.size(); ++i)
        json += (i ? "," : "") + tools::JsonString(report.results[i].text);
    json += "]}";
    return json;
}

std::string FormatText(const PennantReport& report) {
    const pennant::PennantOverview& o = report.overview;
    std::string text;
    // Each table line is formatted into this fixed buffer, and snprintf cuts anything longer than
    // 511 bytes.
    char line[512];
    std::snprintf(line, sizeof line, "全 %d 試合中 %d 試合終了 %d 試合完全終了  １タイトルのポイント数 %d\n",
                  o.matchCount, o.matchesStarted, o.completeMatches, o.titlePointValue);
    text += line;
    if (o.merged)
        text += "（マージされた統計ファイル）\n";
    text += "順位 コード 名前       試  勝  負 勝点 タポ 総合点  本 打率 打点  空 平均レ チ打点 残\n";
    for (std::size_t i = 0; i < o.standings.rows.size(); ++i) {
        const StandingRow& r = o.standings.rows[i];
        const std::string name = pennant::FiveCharacterName(r.name);
        // The rank is i + 1, so the first row prints 1. An average of 45 thousandths prints as 045
        // through %03d, and an average level of 523 hundredths prints as 5.23. The string from
        // to_string lives until the end of the whole call, so its c_str stays valid.
        std::snprintf(line, sizeof line,
                      "%4zu %6d %s %3d %3d %3d %4d %4s %6d %3d  %03d %4d %3d %6.2f %6d %2d\n", i + 1,
                      r.playerCode, name.c_str(), r.games, r.wins, r.losses, r.winPoints,
                      report.titlePointsOn ? std::to_string(r.title.titlePoints).c_str() : "---",
                      r.total(report.titlePointsOn), r.homeRuns, r.averageThousandths(),
                      static_cast<int>(r.runsBattedIn), r.misses, r.averageLevelHundredths() / 100.0,
                      static_cast<int>(r.chancePoints), r.redrawsLeft);
        text += line;
        std::string titles;
        for (int f = 0; f < pennant::kTitleKinds; ++f) {
            const auto flag = static_cast<TitleFlag>(f);
            const int state = titleState(r, flag);
            // Only nonzero states print: a positive one as the bare title name, and a negative one
            // with (最下位) after it.
            if (state != 0)
                titles += std::string(" ") + pennant::TitleName(flag) + (state > 0 ? "" : "(最下位)");
        }
        if (!titles.empty())
            text += "            " + titles + "\n";
    }
    // Players the table does not hold are counted in a note below it.
    if (o.standings.playersLeftOut > 0)
        text +=
            "（ほかに " + std::to_string(o.standings.playersLeftOut) + " 人のプレーヤーは表に入りません）\n";
    if (o.champion)
        text += *o.champion + "\n";
    // When there is no next match, なし is printed.
    text += "次の試合: " + o.nextMatchButton.value_or("なし") + "\n";
    if (report.correctionActive) {
        text += "補正率:";
        for (int percent : report.correctionPercent)
            text += " " + pennant::PercentText(percent);
        text += "\n";
    }
    // The results follow a blank line and their header, one line each.
    text += std::string("\n") + pennant::kResultsHeader + "\n";
    for (const pennant::ResultLine& result : report.results)
        text += result.text + "\n";
    return text;
}

}  // namespace zephron::zppennant
