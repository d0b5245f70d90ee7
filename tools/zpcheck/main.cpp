// zpcheck: recomputes the balls of replay files and says whether each passes the replay check.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "replay_report.h"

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
            return kAllPass;
        } else if (arg == "--json") {
            json = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "zpcheck: unknown option " << arg << "\n";
            printUsage(std::cerr);
            return kUsageOrReadError;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        printUsage(std::cerr);
        return kUsageOrReadError;
    }

    int status = kAllPass;
    for (const std::string& file : files) {
        const auto report = zephron::zpcheck::CheckReplayFile(file);
        std::cout << (json ? FormatJson(report) : FormatText(report)) << "\n";
        if (!report.readable) {
            status = kUsageOrReadError;
        } else if (!report.valid && status == kAllPass) {
            status = kSomeFail;
        }
    }
    return status;
}
