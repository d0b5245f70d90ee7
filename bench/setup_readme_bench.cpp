// The installer's read-me page with a 100 MB read-me: the time from the press of
// "セットアップ続行(&C)" on the welcome page until the read-me page shows its text, and the peak
// memory of the run. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>

#include "setup/linux/linux_host.h"
#include "setup/ui/setup_controller.h"

namespace fs = std::filesystem;

// Builds a scratch install source in the temp folder, drives the controller's welcome page through
// the Qt event loop, and returns 0 only when the read-me page shows within 2000 ms, else 1.
int main(int argc, char** argv) {
    // Offscreen is chosen only when the variable is unset or empty, so a run with a display can
    // still pick its own platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The process id keeps the folders of concurrent runs apart.
    const fs::path root = fs::temp_directory_path() / ("setup_readme_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "home");
    fs::create_directories(root / "tmp");
    fs::create_directories(root / "dist");
    {
        std::ofstream script(root / "dist/SETUP.INI", std::ios::binary);
        script << "[Title]\r\nProgram=Bench\r\n[Readme]\r\nFile=README.TXT\r\nTitle=お読みください\r\n";
        std::ofstream readme(root / "dist/README.TXT", std::ios::binary);
        const std::string line = "ザルバト の説明です．この行は読み込みの速さを測るために繰り返されます．\n";
        // Stops at the first whole line at or past 104 857 600 bytes, so the file ends a little
        // over 100 MB rather than in the middle of a line.
        for (std::size_t written = 0; written < 100u * 1024 * 1024; written += line.size()) {
            readme << line;
        }
    }
    zephron::setup::LinuxEnvironment environment;
    const std::map<std::string, std::string> variables = {{"HOME", (root / "home").string()},
                                                          {"TMPDIR", (root / "tmp").string()}};
    // The host sees only HOME and TMPDIR, both inside the scratch folder; any other variable reads
    // as absent.
    environment.variable = [variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    int status = 0;
    {
        zephron::setup::LinuxHost host(environment);
        zephron::setup::SetupController controller(host, (root / "dist").string(), {});
        controller.Show();
        auto* event = controller.Main().findChild<QPushButton*>("btnEvent");
        auto* text = controller.Main().findChild<QPlainTextEdit*>("txtReadme");
        // Timing starts only once the welcome page's button is enabled, so loading the setup
        // script is not counted.
        while (!event->isEnabled()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QElapsedTimer timer;
        timer.start();
        event->click();
        while (!text->isVisible() || text->document()->isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // One more round, so that the page has been laid out and painted.
        text->viewport()->repaint();
        QCoreApplication::processEvents();
        const qint64 elapsed = timer.elapsed();
        rusage usage{};
        // On Linux ru_maxrss is in kilobytes, so dividing by 1024 prints megabytes.
        getrusage(RUSAGE_SELF, &usage);
        std::printf("read-me of 100 MB: page shown in %lld ms, %lld characters shown, peak memory %ld MB\n",
                    static_cast<long long>(elapsed),
                    static_cast<long long>(text->document()->characterCount()), usage.ru_maxrss / 1024);
        status = elapsed <= 2000 ? 0 : 1;
        controller.Main().CloseNow();
    }
    // Removal errors are swallowed so a leftover file cannot change the exit status.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
