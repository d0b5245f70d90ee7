// setup: installs the product that ships beside it, as its "SETUP.INI" says; with
// --unattended it does so without windows (see setup/console/unattended_driver.h).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>

#include "setup/console/unattended_driver.h"
#include "setup/console/unattended_options.h"
#include "setup/linux/linux_host.h"
#include "setup/ui/setup_controller.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    zephron::setup::UnattendedOptions options = zephron::setup::ParseUnattendedOptions(arguments);
    zephron::setup::LinuxHost host;
    const std::string program = host.ProgramPath();
    const std::string sourceFolder = std::filesystem::path(program).parent_path().string();
    if (options.unattended || !options.error.empty()) {
        return zephron::setup::RunUnattendedSetup(
            host, sourceFolder, std::move(options), [&host] { return host.AcquireSingleInstance(); },
            std::cout);
    }

    QApplication app(argc, argv);
    // A second copy of the installer leaves at once, without a word.
    if (!host.AcquireSingleInstance()) {
        return 0;
    }
    // Read again after the toolkit took its own options out of argv.
    const std::vector<std::string> remaining(argv + 1, argv + argc);
    zephron::setup::SetupController controller(host, sourceFolder,
                                               zephron::setup::ParseUnattendedOptions(remaining).arguments);
    QObject::connect(&controller, &zephron::setup::SetupController::Finished, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    controller.Show();
    return app.exec();
}
