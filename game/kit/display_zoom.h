// The size the game's windows are shown at: the desktop's own scale factor (Qt follows it by
// itself) times the player's zoom choice. The choice is kept in the user's configuration
// folder, apart from the game's settings file, and takes effect from the next start: Qt fixes
// its scale factor when the application starts.
#pragma once

#include <QString>
#include <array>

namespace zephron::kit {

constexpr std::array<int, 6> kZoomChoices = {100, 125, 150, 200, 250, 300};

// The zoom choice file: zephron/display.conf in the user's configuration folder.
QString ZoomSettingsFile();

// The stored choice in percent, 100 when none is stored or it is not one of the choices.
int StoredZoomPercent();
// Keeps the choice for the next start; false when it could not be written.
bool StoreZoomPercent(int percent);

// Before the QApplication is made: scale all windows by the stored choice, unless the user
// set Qt's scale factor in the environment. Returns the factor applied.
double ApplyStoredZoom();

}  // namespace zephron::kit
