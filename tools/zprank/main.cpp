// zprank: shows the entries of a ranking file (".rnk" or ".rk2"), one level after the other.
#include <iostream>
#include <string>
#include <vector>

#include "ranking_report.h"

namespace {

constexpr int kOk = 0;
constexpr int kUsageOrReadError = 2;

void printUsage(std::ostream& out) {
    out << "usage: zprank [--json] FILE\n"
           "Shows the ranking file's entries per level and rank, and whether each entry's replay plays.\n"
           "--json prints one JSON object per entry and line.\n"
           "Exit status: 0 ok, 2 usage or read error.\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsDone) {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
            printUsage(std::cout);
            return kOk;
        } else if (arg == "--json") {
            json = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "zprank: unknown option " << arg << "\n";
            printUsage(std::cerr);
            return kUsageOrReadError;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1) {
        printUsage(std::cerr);
        return kUsageOrReadError;
    }

    const auto entries = zephron::zprank::ReportRankingFile(files.front());
    if (!entries) {
        std::cerr << "zprank: cannot read " << files.front() << "\n";
        return kUsageOrReadError;
    }
    if (json) {
        for (const auto& entry : *entries)
            std::cout << FormatJson(entry) << "\n";
    } else {
        std::cout << FormatText(*entries);
    }
    return kOk;
}
