// What the pennant tool says about a pennant file: the main window's counters and buttons, the
// league table with its titles, the corrections of the next match and the results list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pennant/model/pennant_file.h"
#include "pennant/model/results_list.h"
#include "pennant/model/standings.h"

namespace zephron::zppennant {

struct PennantReport {
    pennant::PennantOverview overview;
    bool titlePointsOn = false;
    bool correctionActive = false;
    std::vector<int> correctionPercent;  // standings order, when active
    std::vector<pennant::ResultLine> results;
};

struct ReportLoad {
    std::optional<PennantReport> report;
    std::optional<pennant::PennantFileError> error;
};

// Reads the file (never writes it). Names come from `playersPath`, or from PLAYER.DAT beside
// the pennant file when none is given.
ReportLoad ReportPennantFile(const std::string& path, const std::string& playersPath);
PennantReport ReportPennant(const pennant::LoadedPennant& pennant, const pennant::PlayerDirectory& players);

std::string FormatJson(const PennantReport& report);
std::string FormatText(const PennantReport& report);

}  // namespace zephron::zppennant
