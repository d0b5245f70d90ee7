/*
 * Decides what choosing a list position in the player dialog does. The roster's current player
 * changes, and the face picture is checked through the loader. Choosing the visitor turns result
 * recording off in the settings.
 */
#include "players/model/player_select_model.h"

#include "core/binary_io.h"
#include "core/settings_keys.h"

using namespace zephron::core;

namespace zephron::players {

bool FaceFileExists(const std::string& path) {
    if (path.empty())
        return true;
    // A regular file of a sane size only: the picture is loaded from it next.
    std::error_code ec;
    // file_size is called only after fileExists succeeds; a size error sets ec, and the result is
    // then false.
    return fileExists(path) && std::filesystem::file_size(pathFromUtf8(path), ec) <= kFacePictureMaxBytes &&
           !ec;
}

PlayerSelectModel::PlayerSelectModel(PlayerRoster& roster, Settings& settings, Prompter& prompter,
                                     FaceLoader faceLoads)
    : roster_(roster), settings_(settings), prompter_(prompter), faceLoads_(std::move(faceLoads)) {}

PlayerSelectOutcome PlayerSelectModel::choose(std::optional<int> position) {
    const auto& table = roster_.table();
    if (!position || *position < 0 || *position >= static_cast<int>(table.size())) {
        prompter_.ask({"プレイヤー選択エラー", "プレイヤーを選択してください", MessageIcon::Warning,
                       MessageButtons::Ok});
        // With no position, or one outside the table, every outcome flag stays false, so the
        // dialog stays open.
        return {};
    }
    const PlayerRecord& chosen = table[static_cast<std::size_t>(*position)].record;
    roster_.setCurrent(chosen);

    PlayerSelectOutcome outcome;
    outcome.closed = true;
    outcome.currentChanged = true;
    if (!faceLoads_(chosen.faceFile)) {
        // The dialog closes at once; the chosen player stays current.
        prompter_.ask({"顔ファイルオープンエラー", "顔ファイルが指定の場所にありません", MessageIcon::Warning,
                       MessageButtons::Ok});
        return outcome;
    }
    outcome.faceShown = true;
    // This is reached only when the face loaded. The visitor is recognised by its name, so any
    // record named ビジター also turns recording off.
    if (chosen.playerName == kVisitorName) {
        settings_.writeFlag(setting::RecordResults, false);
        outcome.recordingOff = true;
    }
    return outcome;
}

}  // namespace zephron::players
