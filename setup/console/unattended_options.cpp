/*
 * Splits an unattended command line into its options and the installer's own arguments, recording
 * an error text rather than stopping at the first problem.
 */
#include "setup/console/unattended_options.h"

namespace zephron::setup {

UnattendedOptions ParseUnattendedOptions(const std::vector<std::string>& arguments) {
    UnattendedOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A value-taking option with nothing after it sets the error and is then skipped, so it is
        // neither stored nor passed on; otherwise the next word is taken as its value even if it
        // starts with "--".
        const bool takesValue = argument == "--log" || argument == "--folder";
        if (takesValue && i + 1 >= arguments.size()) {
            options.error = argument + " の後にパスを指定してください．";
            continue;
        }
        if (argument == "--unattended") {
            options.unattended = true;
        } else if (argument == "--log") {
            options.logFile = arguments[++i];
        } else if (argument == "--folder") {
            options.folder = arguments[++i];
        } else {
            options.arguments.push_back(argument);
        }
    }
    if (!options.unattended && (!options.logFile.empty() || options.folder)) {
        options.error = "--log と --folder は --unattended と共に指定してください．";
    }
    return options;
}

}  // namespace zephron::setup
