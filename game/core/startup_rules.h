// Start-up and shut-down of the game, as far as they are rules rather than windows.
//
// The shell's main() does, in order:
//   folder = ProgramFolder(RunningExecutablePath(argv[0]), getenv(kProgramFolderVariable));
//   Settings settings(folder, CurrentVersionText());
//   StartUpResult r = StartUp(arguments, settings, instanceGuard, prompter);
//   HandOver: start r.handOver->program with r.handOver->arguments (no shell) and exit;
//   AlreadyRunning: exit (the message has been shown);
//   Run: load rankings and players (r.settings says which player), show the notices when
//        settings.noticesDue(), then CompleteStartUp(settings) and show the main window.
// When the main window closes: ShutDown(settings, current player's code), then stop the timer,
// the tray icon and the sound.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "core/settings_store.h"

namespace zephron::core {

constexpr const char* kProgramName = "ザルバト";
constexpr const char* kAlreadyRunningText = "既に起動されています";

// The outside tools a data file named on the command line is handed to, in the program folder.
#ifdef _WIN32
constexpr const char* kRankingToolName = "zprank.exe";
constexpr const char* kReplayToolName = "zpcheck.exe";
#else
constexpr const char* kRankingToolName = "zprank";
constexpr const char* kReplayToolName = "zpcheck";
#endif

// A program to start instead of the game. The arguments are an argument vector, to be passed
// as they are and never through a shell; they start with "--" so that a file name beginning
// with "-" cannot be taken for an option of the tool.
struct HandOver {
    std::string tool;     // the tool's file name; the shell finds it beside the running program
    std::string program;  // the tool in the folder given to DecideHandOver
    std::vector<std::string> arguments;
};

// The command line's arguments (without the program name) decide a hand-over: when the line,
// trimmed, ends with ".RNK" or ".RK2" (any case) it goes to the ranking tool, with ".RPY" to
// the replay checking tool. Each argument is trimmed and empty ones are dropped.
std::optional<HandOver> DecideHandOver(const std::vector<std::string>& arguments,
                                       const std::string& programFolder);

// Keeps a second copy of the game from running. The shell implements it with a lock file or a
// local socket and keeps it alive for the whole run.
class InstanceGuard {
  public:
    virtual ~InstanceGuard() = default;
    // True when this is the only running instance (and stays so until the guard is released).
    virtual bool acquire() = 0;
    // After a failed acquire(): empty when another running game holds the lock, else what kept
    // the lock from being made (a full disk, a data folder that is a file…), for the user.
    virtual std::string failureReason() const { return {}; }
};

// The message box of a refused second start.
Message AlreadyRunningMessage();

// The message box of a lock that could not be made at all (not another running game).
Message LockFailedMessage(const std::string& reason);

enum class StartUpOutcome { HandOver, AlreadyRunning, LockFailed, Run };

struct StartUpResult {
    StartUpOutcome outcome = StartUpOutcome::Run;
    std::optional<HandOver> handOver;  // HandOver
    SettingsReadResult settings;       // Run: what reading the settings found
};

// The first steps of start-up: the hand-over, the single-instance check (showing the refusal
// through `prompter`), then the settings. Nothing is read or written unless the game runs.
StartUpResult StartUp(const std::vector<std::string>& arguments, Settings& settings, InstanceGuard& guard,
                      Prompter& prompter);

// The last step before the main window shows (after the notices): remember this version.
bool CompleteStartUp(Settings& settings);

// The core's part of shut-down: store the current player's code (0 for the visitor).
bool ShutDown(Settings& settings, int currentPlayerCode);

// The running program's version text, e.g. "1.00" (major "." minor revision).
std::string CurrentVersionText();

}  // namespace zephron::core
