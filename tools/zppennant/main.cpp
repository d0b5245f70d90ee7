// zppennant: shows a pennant file (".sav") as the pennant main window would: counters, the
// league table with titles, the next match's corrections and the results list. It never writes.
#include <iostream>
#include <string>

#include "pennant_report.h"
#include "tool_text.h"

namespace {

// Only two statuses: once a file loads, the tool succeeds.
constexpr int kOk = 0;
constexpr int kUsageOrReadError = 2;

void printUsage(std::ostream& out) {
    out << "usage: zppennant [--json] FILE.sav [--players PLAYER.DAT]\n"
           "Shows the pennant file's standings, titles, champion, corrections and results.\n"
           "Names come from the player file given, else from PLAYER.DAT beside the pennant file.\n"
           "--json prints one JSON object. The file is only read.\n"
           "Exit status: 0 ok, 2 usage or read error (a damaged file is named with the reason).\n";
}

}  // namespace

int main(int argc, char** argv) {
    // "--players" takes the next argument; the shared parser knows only flags.
    std::string players;
    const std::vector<std::string> arguments = zephron::tools::Utf8Arguments(argc, argv);
    std::vector<std::string> rest;
    // This pre-pass looks at every argument, even those after "--", so a file literally named
    // --players cannot be given. The argument after --players is taken as its value even if it
    // starts with '-'.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--players") {
            // A trailing --players with no value is a usage error.
            if (i + 1 >= arguments.size()) {
                printUsage(std::cerr);
                return kUsageOrReadError;
            }
            players = arguments[++i];
        } else {
            rest.push_back(arguments[i]);
        }
    }
    const auto args = zephron::tools::ParseToolArguments(rest, {"--json"});
    if (!args.unknownOption.empty()) {
        std::cerr << "zppennant: unknown option " << args.unknownOption << "\n";
        printUsage(std::cerr);
        return kUsageOrReadError;
    }
    if (args.help) {
        printUsage(std::cout);
        return kOk;
    }
    // Exactly one pennant file is shown; none or several is a usage error.
    if (args.files.size() != 1) {
        printUsage(std::cerr);
        return kUsageOrReadError;
    }
    const auto load = zephron::zppennant::ReportPennantFile(args.files.front(), players);
    // ReportPennantFile sets error whenever it leaves report empty, so the dereference below has a
    // value.
    if (!load.report) {
        std::cerr << "zppennant: " << load.error->title << ": " << load.error->text << "\n";
        return kUsageOrReadError;
    }
    // The JSON object needs its own newline; the text form already ends each line with one.
    if (args.flags.count("--json") == 1)
        std::cout << zephron::zppennant::FormatJson(*load.report) << "\n";
    else
        std::cout << zephron::zppennant::FormatText(*load.report);
    return kOk;
}
