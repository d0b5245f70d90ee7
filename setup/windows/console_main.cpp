// setup on Windows, built here without its windows (they need Qt): the unattended installer,
// the same driver as `setup --unattended` on Linux. It installs the product beside it as its
// "SETUP.INI" says, or uninstalls with the log given as the argument.
//   setup.exe --unattended [--log FILE] [--folder DIR] [UNSETUP.INI]
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "setup/console/unattended_driver.h"
#include "setup/console/unattended_options.h"
#include "setup/model/paths.h"
#include "setup/windows/wide_text.h"
#include "setup/windows/windows_host.h"

int wmain(int argc, wchar_t** argv) {
    // The messages are UTF-8; the console shows them as such.
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(zephron::setup::Utf8(argv[i]));
    }
    zephron::setup::UnattendedOptions options = zephron::setup::ParseUnattendedOptions(arguments);
    // Without windows, nobody could be asked before files are installed or removed.
    if (!options.unattended && options.error.empty()) {
        options.error =
            "このsetupはウィンドウなしで作られています．--unattended を付けて実行してください．\n"
            "usage: setup --unattended [--log FILE] [--folder DIR] [UNSETUP.INI]";
    }
    zephron::setup::WindowsHost host;
    const std::string sourceFolder = zephron::setup::FolderPart(host.ProgramPath());
    return zephron::setup::RunUnattendedSetup(
        host, sourceFolder, std::move(options), [&host] { return host.AcquireSingleInstance(); }, std::cout);
}
