/*
 * Holds the player table and the current player. load reads the configured file into the compacted
 * table; when that fails it goes through the file-location dialog until a player file is read or
 * made at the chosen path. selectByCode then takes the current player from that table.
 */
#include "players/model/player_roster_model.h"

using namespace zephron::core;

namespace zephron::players {

PlayerRoster::PlayerRoster(Settings& settings, Prompter& prompter, FileSetOpener& fileSet)
    : settings_(settings), prompter_(prompter), fileSet_(fileSet) {}

bool PlayerRoster::load() {
    Bytes image;
    if (const ReadStatus first = ReadPlayerFile(path(), image); first != ReadStatus::Ok) {
        // A file that is there but is no player file is named, and never written.
        if (first != ReadStatus::Missing)
            prompter_.ask({"プレーヤーファイルが見つかりません", path() + "\n" + ReadStatusText(first),
                           MessageIcon::Warning, MessageButtons::Ok});
        prompter_.ask({"プレーヤーファイルが見つかりません",
                       "新規または既存のプレーヤーファイル名を設定してください", MessageIcon::Warning,
                       MessageButtons::Ok});
        // Giving up the dialog returns before table_ is touched, so the previous table stays.
        if (!fileSet_.openForced(FileSetMode::Player))
            return false;
        // A file that exists at the chosen path is read, never created over.
        while (ReadPlayerFile(path(), image) != ReadStatus::Ok) {
            // A freshly created file is read back through the same kind check before it is used;
            // if either step fails, the user is asked for a new path.
            if (CreatePlayerFile(path()) && ReadPlayerFile(path(), image) == ReadStatus::Ok)
                break;
            prompter_.ask({"プレーヤーファイル作成エラー", "パスを設定し直してください", MessageIcon::Warning,
                           MessageButtons::Ok});
            if (!fileSet_.openForced(FileSetMode::Player))
                return false;
        }
    }
    table_ = UsedPlayerSlots(image);
    return true;
}

std::vector<std::string> PlayerRoster::names() const {
    std::vector<std::string> names;
    for (const StoredPlayer& p : table_)
        names.push_back(p.record.playerName);
    return names;
}

void PlayerRoster::selectByCode(int code) {
    for (const StoredPlayer& p : table_) {
        if (p.record.playerCode == code) {
            current_ = p.record;
            return;
        }
    }
    // When no entry has this code, including when the table is empty, the visitor becomes current.
    makeVisitorCurrent();
}

}  // namespace zephron::players
