// The player table and the current player, held for the whole run, and the loading of the
// player file with its way through the file-location dialog when the file is missing.
#pragma once

#include <string>
#include <vector>

#include "core/ports.h"
#include "core/settings_store.h"
#include "players/model/file_set_model.h"
#include "players/model/player_file.h"

namespace zephron::players {

class PlayerRoster {
  public:
    PlayerRoster(core::Settings& settings, core::Prompter& prompter, FileSetOpener& fileSet);

    // The configured player file.
    const std::string& path() const { return settings_.playerFilePath(); }

    // LoadPlayerTable: (re)reads the file, creating it first when it is missing. False only
    // when the file-location dialog gave up; the table is then left as it was.
    bool load();

    // The compacted table: the used slots in slot order; a position here is a list position.
    const std::vector<StoredPlayer>& table() const { return table_; }
    std::vector<std::string> names() const;

    const PlayerRecord& current() const { return current_; }
    void setCurrent(const PlayerRecord& player) { current_ = player; }
    // The visitor values: code 0, handicap 0, no face, "ビジター".
    void makeVisitorCurrent() { current_ = VisitorPlayer(); }
    // Start-up: the first used entry with `code` becomes current, else the visitor.
    void selectByCode(int code);

  private:
    core::Settings& settings_;
    core::Prompter& prompter_;
    FileSetOpener& fileSet_;
    std::vector<StoredPlayer> table_;
    PlayerRecord current_ = VisitorPlayer();
};

}  // namespace zephron::players
