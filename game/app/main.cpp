// zephron: the game. Start-up, the engine wired to the Qt shell, and the main window.
//   --self-check       run the two pitch self-checks, print what they report and end
//   --screenshot FILE  save a picture of the main window when it closes (for review)
//   --exit-report      print the title, the status bar panels and whether the face shows when
//                      the window closes
//   --test-report FILE write the windows, their controls' places and the panels as they change
//                      into FILE, for the scripts that drive the program (app/test_report.h)
//   --diagnose         print how the tick is scheduled on this machine and end
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/instance_guard.h"
#include "app/parts.h"
#include "app/test_report.h"
#include "core/game_engine.h"
#include "core/random_source.h"
#include "core/settings_engine.h"
#include "core/settings_store.h"
#include "core/startup_rules.h"
#include "kit/display_zoom.h"
#include "kit/japanese_qt.h"
#include "kit/message_box_prompter.h"
#include "kit/program_paths.h"
#include "kit/qt_scheduler.h"
#include "kit/qt_tick_timer.h"
#include "kit/sibling_tool.h"
#include "ui/app_parts.h"
#include "ui/audio/openal_sound_player.h"
#include "ui/main_window.h"
#include "ui/picture_book.h"
#include "ui/self_checks.h"

using namespace zephron;
using namespace zephron::core;

namespace {

int signalPipe[2] = {-1, -1};

void onQuitSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT close the main window the ordinary way, so that its shut-down runs.
void closeOnQuitSignals(QWidget* window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        window->close();
    });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void useJapaneseFont(QApplication& app) {
    for (const char* family : {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            app.setFont(QFont(QString::fromLatin1(family), 9));
            return;
        }
    }
}

int printSelfChecks() {
    std::printf("Command1 (home-run window)\n");
    for (const std::string& line : ui::HomeRunWindowCheck())
        std::printf("  %s\n", line.c_str());
    std::printf("球種エラーチェック\n");
    for (const std::string& line : ui::PitchKindCheck())
        std::printf("  %s\n", line.c_str());
    return 0;
}

// The same request the game's tick makes, from a pacing thread of its own.
int printTickScheduling() {
    kit::QtTickTimer probe;
    std::printf("%s\n", kit::TickSchedulingText(probe.scheduling()).c_str());
    return 0;
}

// A replay opened from the desktop (Exec=zephron %f) plays in the game itself when no game is
// running yet, as "リプレイファイルを開く" would; otherwise the checking tool takes it.
std::optional<std::string> replayForThisGame(std::vector<std::string>& arguments, InstanceGuard& guard) {
    if (arguments.size() != 1 || arguments[0].size() < 4)
        return std::nullopt;
    const QString name = QString::fromStdString(arguments[0]).trimmed();
    if (!name.endsWith(QStringLiteral(".rpy"), Qt::CaseInsensitive) || !guard.acquire())
        return std::nullopt;
    const std::string path = name.toStdString();
    arguments.clear();
    return path;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered without windows, so that it also works in a terminal with no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--diagnose") == 0) {
            QCoreApplication core(argc, argv);
            return printTickScheduling();
        }
    }
    kit::ApplyStoredZoom();  // before Qt fixes the windows' scale
    kit::UseJapaneseSystemLocale();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zephron"));
    QCommandLineParser options;
    options.addHelpOption();
    options.addPositionalArgument("file",
                                  "A ranking (.RNK, .RK2) or replay (.RPY) file for the sibling tools.");
    const QCommandLineOption selfCheck("self-check", "Run the pitch self-checks and print their findings.");
    const QCommandLineOption screenshot("screenshot", "Save a picture of the main window at close.", "file");
    const QCommandLineOption exitReport("exit-report", "Print the title, status panels and face at close.");
    const QCommandLineOption diagnose("diagnose", "Print how the tick is scheduled on this machine.");
    const QCommandLineOption testReport("test-report",
                                        "Write the windows and panels into a file for test scripts.", "file");
    options.addOptions({selfCheck, screenshot, exitReport, diagnose, testReport});
    options.process(app);
    if (options.isSet(selfCheck))
        return printSelfChecks();
    useJapaneseFont(app);

    // Made before any window, so that it sees every one (message boxes at start-up too).
    std::unique_ptr<app::TestReport> testReportFile;
    if (options.isSet(testReport))
        testReportFile = std::make_unique<app::TestReport>(options.value(testReport));

    const QString programFolder = kit::ProgramFolder(argv[0]);
    kit::InstallJapaneseQtTexts(app, kit::AssetFolder(programFolder));
    Settings settings(programFolder.toStdString(), CurrentVersionText());
    app::LockFileInstanceGuard guard(programFolder);
    kit::MessageBoxPrompter prompter;
    std::vector<std::string> arguments;
    for (const QString& a : options.positionalArguments())
        arguments.push_back(a.toStdString());
    const std::optional<std::string> replayToOpen = replayForThisGame(arguments, guard);
    const StartUpResult start = StartUp(arguments, settings, guard, prompter);
    if (start.outcome == StartUpOutcome::HandOver) {
        QStringList toolArguments;
        for (const std::string& a : start.handOver->arguments)
            toolArguments << QString::fromStdString(a);
        return kit::StartSiblingTool(QString::fromStdString(start.handOver->tool), toolArguments) ? 0 : 1;
    }
    if (start.outcome != StartUpOutcome::Run)
        return 1;  // already running, or the lock could not be made (the message has been shown)
    if (const auto notice = app::ReadOnlyFolderNotice(programFolder))
        prompter.ask(*notice);

    const QString assets = kit::AssetFolder(programFolder);
    kit::QtTickTimer timer;
    kit::QtScheduler scheduler;
    ClockSeededRandom random;
    StoredSettingsKeeper keeper(settings);
    audio::OpenAlSoundPlayer sound;
    sound.loadSounds(QDir(assets).filePath("wav").toStdString(), [](const std::filesystem::path&,
                                                                    const std::string& message) {
        QMessageBox::warning(nullptr, QStringLiteral("ザルバト"), QString::fromStdString(message));
    });
    const bool soundAvailable = sound.available();
    GameEngine engine({timer, scheduler, sound, prompter, random});
    engine.setSettingsKeeper(&keeper);

    CompleteStartUp(settings);
    ui::PictureBook pictures(assets);
    ui::WindowEnvironment environment;
    environment.programFolder = programFolder;
    environment.helpFolder = QDir(assets).filePath("help");
    environment.soundAvailable = soundAvailable;
    environment.storeSetting = [&settings](int key, const std::string& value) { settings.write(key, value); };
    environment.tickSchedulingText = [&timer] {
        return QString::fromStdString(kit::TickSchedulingText(timer.scheduling()));
    };
    ui::MainWindow window(engine, pictures, environment);
    prompter.setParent(&window);
    engine.setCommandHandler([&window](UiCommand command) { window.command(command); });
    // The one way a finished game goes: every part's step, in the stages' order.
    core::EndOfGamePipeline endOfGame(engine);
    engine.setEndOfGame(&endOfGame);
    ui::AppParts parts{engine, settings, window, prompter, programFolder, assets, endOfGame};
    const auto wiredParts = app::WireParts(parts);
    timer.setAfterEach([&window] { window.syncView(); });
    scheduler.setAfterEach([&window] { window.syncView(); });
    if (testReportFile) {
        for (int i = 1; i <= 5; ++i)
            testReportFile->watchText(window.panel(i), QStringLiteral("panel\t%1").arg(i));
        testReportFile->watchText(window.findChild<QLabel*>(QStringLiteral("lblTokuten")),
                                  QStringLiteral("text\tlblTokuten"));
    }

    const QString screenshotFile = options.value(screenshot);
    const bool report = options.isSet(exitReport);
    QObject::connect(&window, &ui::MainWindow::closing, [&] {
        if (!screenshotFile.isEmpty())
            window.grab().save(screenshotFile);
        if (report) {
            std::printf("title: %s\n", window.windowTitle().toUtf8().constData());
            for (int i = 1; i <= 5; ++i)
                std::printf("panel%d: %s\n", i, window.panel(i)->text().toUtf8().constData());
            const auto* face = window.findChild<QLabel*>(QStringLiteral("imgFace"));
            std::printf("face: %s\n", face && !face->pixmap().isNull() ? "shown" : "none");
            std::fflush(stdout);
        }
        ShutDown(settings, engine.currentBatter().code);
        timer.stop();
    });
    closeOnQuitSignals(&window);

    // The current player's name, handicap and face are already shown: the players part showed
    // them when it read the player file.
    window.load(core::StoredChoicesFrom(settings));
    window.show();
    if (replayToOpen) {
        QTimer::singleShot(0, &window, [&] {
            engine.OpenReplayFile(*replayToOpen);
            window.syncView();
        });
    }
    return QApplication::exec();
}
