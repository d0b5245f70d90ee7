// setup: installs the product that ships beside it, as its "SETUP.INI" says.
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>

#include "setup/linux/linux_host.h"
#include "setup/ui/setup_controller.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zephron::setup::LinuxHost host;
    // A second copy of the installer leaves at once, without a word.
    if (!host.AcquireSingleInstance()) {
        return 0;
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string program = host.ProgramPath();
    const std::string sourceFolder = std::filesystem::path(program).parent_path().string();
    zephron::setup::SetupController controller(host, sourceFolder, arguments);
    QObject::connect(&controller, &zephron::setup::SetupController::Finished, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    controller.Show();
    return app.exec();
}
