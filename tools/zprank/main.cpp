// zprank: shows the entries of a ranking file (".rnk" or ".rk2"), one level after the other.
#include <iostream>
#include <string>
#include <vector>

#include "ranking_report.h"
#include "tool_text.h"

#ifdef ZPRANK_WINDOW
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>

#include "ranking_list_window.h"
#endif

namespace {

// Exit status 0 is used for a listing and for --help; every refusal returns 2, as the usage text
// states.
constexpr int kOk = 0;
constexpr int kUsageOrReadError = 2;

void printUsage(std::ostream& out) {
    out << "usage: zprank [--json | --text] FILE\n"
           "Shows the ranking file's entries per level and rank, and whether each entry's replay plays:\n"
           "in a window when a display is there and the output is not a pipe or a file, else as text.\n"
           "--json prints one JSON object per entry and line; --text prints the table.\n"
           "Exit status: 0 ok, 2 usage or read error.\n";
}

#ifdef ZPRANK_WINDOW
// A listing asked for by a pipe or a file (scripts, tests) stays text; a terminal or a desktop
// start gets the window when there is a display to show it on.
bool windowWanted() {
    // Standard output (descriptor 1) that is a pipe or a regular file means a script or test is
    // reading, so the table goes there as text.
    struct stat out {};
    if (::fstat(1, &out) == 0 && (S_ISFIFO(out.st_mode) || S_ISREG(out.st_mode)))
        return false;
    // With Qt's offscreen platform nothing would be seen, so text is printed instead.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && std::string(platform) == "offscreen")
        return false;
    // Either an X11 or a Wayland display variable is enough to open the window.
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const auto args =
        zephron::tools::ParseToolArguments(zephron::tools::Utf8Arguments(argc, argv), {"--json", "--text"});
    // An unknown option is refused before --help is looked at, so "--help --bogus" still exits
    // with 2.
    if (!args.unknownOption.empty()) {
        std::cerr << "zprank: unknown option " << args.unknownOption << "\n";
        printUsage(std::cerr);
        return kUsageOrReadError;
    }
    if (args.help) {
        printUsage(std::cout);
        return kOk;
    }
    // Both flags may be given; the window is then skipped and the JSON lines win.
    const bool json = args.flags.count("--json") == 1;
    const bool text = args.flags.count("--text") == 1;
    const std::vector<std::string>& files = args.files;
    // Exactly one file is accepted; none or two print the usage and fail.
    if (files.size() != 1) {
        printUsage(std::cerr);
        return kUsageOrReadError;
    }

    const auto entries = zephron::zprank::ReportRankingFile(files.front());
    if (!entries) {
        std::cerr << "zprank: cannot read " << files.front() << "\n";
        return kUsageOrReadError;
    }
#ifdef ZPRANK_WINDOW
    // The window opens only when no output format was asked for.
    if (!json && !text && windowWanted()) {
        QApplication app(argc, argv);
        zephron::zprank::RankingListWindow window(QString::fromStdString(files.front()), *entries);
        window.show();
        // The event loop's return value becomes the exit status.
        return QApplication::exec();
    }
#else
    (void)text;
#endif
    if (json) {
        for (const auto& entry : *entries)
            std::cout << FormatJson(entry) << "\n";
    } else {
        // Without --json the table is printed, whether --text was given or the window was not
        // wanted.
        std::cout << FormatText(*entries);
    }
    return kOk;
}
