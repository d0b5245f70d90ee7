// setup on Windows without windows: installs the product beside it as its "SETUP.INI" says, or
// uninstalls with the log given as the argument.
//   setup.exe [--unattended] [--folder DIR] [UNSETUP.INI]
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "setup/model/paths.h"
#include "setup/windows/console_driver.h"
#include "setup/windows/wide_text.h"
#include "setup/windows/windows_host.h"

int wmain(int argc, wchar_t** argv) {
    // The messages are UTF-8; the console shows them as such.
    SetConsoleOutputCP(CP_UTF8);
    zephron::setup::ConsoleOptions options;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = zephron::setup::Utf8(argv[i]);
        if (argument == "--unattended") {
            options.unattended = true;
        } else if (argument == "--folder" && i + 1 < argc) {
            options.folder = zephron::setup::WithTrailingSeparator(zephron::setup::Utf8(argv[++i]));
        } else if (argument.rfind("--", 0) == 0) {
            std::cerr << "usage: setup [--unattended] [--folder DIR] [UNSETUP.INI]\n";
            return 3;
        } else {
            arguments.push_back(argument);
        }
    }
    zephron::setup::WindowsHost host;
    // A second copy of the installer leaves at once, without a word.
    if (!host.AcquireSingleInstance()) {
        return 0;
    }
    const std::string program = host.ProgramPath();
    const std::string sourceFolder =
        zephron::setup::WithTrailingSeparator(zephron::setup::FolderPart(program));
    zephron::setup::ConsoleDriver driver(host, std::cout, std::cin, options);
    return driver.Run(sourceFolder, arguments);
}
