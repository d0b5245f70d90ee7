// zpcheck: recomputes the balls of replay files and says whether each passes the replay check.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "network/model/match_play.h"
#include "network/model/match_record.h"
#include "replay_report.h"
#include "tool_text.h"

namespace {

// Exit statuses: a larger value means worse, and each file loop keeps the worst status seen.
constexpr int kAllPass = 0;
constexpr int kSomeFail = 1;
constexpr int kUsageOrReadError = 2;

void printUsage(std::ostream& out) {
    out << "usage: zpcheck [--json] FILE...\n"
           "       zpcheck --match FILE...\n"
           "Recomputes each replay file's ten balls and checks them against its final score;\n"
           "with --match, recomputes each LAN match record (TAISEN.DAT) ball by ball.\n"
           "Exit status: 0 all pass, 1 a file fails the check, 2 usage or read error.\n";
}

// One match record: "FILE: ok …" with the result, or each disagreement on a line of its own.
int checkMatchFile(const std::string& file) {
    const auto record = zephron::network::LoadMatchRecord(file);
    // LoadMatchRecord yields nothing for an unreadable file, and that case counts with the usage
    // errors.
    if (!record) {
        std::cout << file << ": cannot read the file: not a match record\n";
        return kUsageOrReadError;
    }
    const auto problems = zephron::network::CheckMatchRecord(*record);
    if (!problems.empty()) {
        std::cout << file << ": fails\n";
        for (const std::string& problem : problems)
            std::cout << "  " << problem << "\n";
        return kSomeFail;
    }
    std::cout << file << ": ok, " << record->names[0] << " " << record->totals[0] << " - " << record->names[1]
              << " " << record->totals[1] << ", " << record->balls.size() << " balls, "
              << zephron::network::WinnerText(*record) << "\n";
    return kAllPass;
}

}  // namespace

int main(int argc, char** argv) {
    // Options and files may mix in any order. Only --json and --match are known; anything else
    // starting with '-' is an unknown option unless it comes after "--".
    const auto args =
        zephron::tools::ParseToolArguments(zephron::tools::Utf8Arguments(argc, argv), {"--json", "--match"});
    // An unknown option is reported before help is looked at, so "-h --x" fails with status 2.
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
    // With --match, --json is accepted but has no effect.
    if (args.flags.count("--match") == 1) {
        for (const std::string& file : files)
            status = std::max(status, checkMatchFile(file));
        return status;
    }
    for (const std::string& file : files) {
        const auto report = zephron::zpcheck::CheckReplayFile(file);
        // Every file gets a line, readable or not; the text or JSON form is chosen once for all
        // files.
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
