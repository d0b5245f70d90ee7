// The command line of an unattended run: `setup --unattended [--log FILE] [--folder DIR]
// [UNSETUP.INI]`. Whatever is not one of these options is passed on as the installer's own
// arguments (the log path that makes it uninstall).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zephron::setup {

struct UnattendedOptions {
    bool unattended = false;
    std::string logFile;                 // empty: standard output only
    std::optional<std::string> folder;   // the install folder instead of the proposed one
    std::vector<std::string> arguments;  // what is left for the installer itself
    std::string error;                   // a command line that cannot be followed
};

UnattendedOptions ParseUnattendedOptions(const std::vector<std::string>& arguments);

// What an unattended run ends with, for scripts that start it.
enum ExitCode : int {
    kExitSuccess = 0,    // installed or uninstalled, nothing failed
    kExitFailure = 1,    // something failed (the failures are listed), or the run could not start
    kExitCancelled = 2,  // a question with no safe answer ended the run, or another installer runs
    kExitUsage = 3,      // the command line is wrong
};

}  // namespace zephron::setup
