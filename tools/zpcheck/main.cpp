// zpcheck: recomputes the balls of replay files and says whether each passes the replay check.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "replay_report.h"
#include "tool_text.h"

namespace {

constexpr int kAllPass = 0;
constexpr int kSomeFail = 1;
constexpr int kUsageOrReadError = 2;

void printUsage(std::ostream& out) {
    out << "usage: zpcheck [--json] FILE...\n"
           "Recomputes each replay file's ten balls and checks them against its final score.\n"
           "Exit status: 0 all pass, 1 a file fails the check, 2 usage or read error.\n";
}

}  // namespace

int main(int argc, char** argv) {
    const auto args = zephron::tools::ParseToolArguments(argc, argv, {"--json"});
    if (!args.unknownOption.empty()) {
        std::cerr << "zpcheck: unknown option " << args.unknownOption << "\n";
        printUsage(std::cerr);
        return kUsageOrReadError;
    }
    if (args.help) {
        printUsage(std::cout);
        return kAllPass;
    }
    const bool json = args.flags.count("--json") == 1;
    const std::vector<std::string>& files = args.files;
    if (files.empty()) {
        printUsage(std::cerr);
        return kUsageOrReadError;
    }

    int status = kAllPass;
    for (const std::string& file : files) {
        const auto report = zephron::zpcheck::CheckReplayFile(file);
        std::cout << (json ? zephron::zpcheck::FormatJson(report) : zephron::zpcheck::FormatText(report))
                  << "\n";
        if (!report.readable) {
            status = kUsageOrReadError;
        } else if (!report.valid && status == kAllPass) {
            status = kSomeFail;
        }
    }
    return status;
}
