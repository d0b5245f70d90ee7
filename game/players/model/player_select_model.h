// The player selection dialog (frmPlayer_Sel) without its window: the list, the choice of the
// current player, the face check and the switch-off of personal recording for the visitor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "core/settings_store.h"
#include "players/model/player_roster_model.h"

namespace zephron::players {

// Whether the face picture at a path can be shown; an empty path clears the picture and counts
// as shown. The window passes its own picture loader.
using FaceLoader = std::function<bool(const std::string& path)>;
constexpr std::uintmax_t kFacePictureMaxBytes = 16 << 20;
bool FaceFileExists(const std::string& path);

struct PlayerSelectOutcome {
    bool closed = false;          // the dialog closes
    bool currentChanged = false;  // the main window shows the new current player's name and handicap
    bool faceShown = false;       // the faces show the new picture; else the warning was shown
    bool recordingOff = false;    // 個人成績を記録する is unchecked (and stored as "0")
};

class PlayerSelectModel {
  public:
    PlayerSelectModel(PlayerRoster& roster, core::Settings& settings, core::Prompter& prompter,
                      FaceLoader faceLoads = FaceFileExists);

    // The dialog opens: the table is loaded and its names listed.
    bool open() { return roster_.load(); }
    std::vector<std::string> listItems() const { return roster_.names(); }

    // 選択 (or a double click) with the list position chosen, if any.
    PlayerSelectOutcome choose(std::optional<int> position);

  private:
    PlayerRoster& roster_;
    core::Settings& settings_;
    core::Prompter& prompter_;
    FaceLoader faceLoads_;
};

}  // namespace zephron::players
