/*
 * Backs the file-location dialog for the ranking, all-time ranking and player files. The
 * constructor copies the three stored paths from the settings into paths_, indexed by DataFile.
 * choose replaces one path in memory, but only when the mode allows that file and the settings can
 * hold the path. ok writes the enabled paths back to the settings. Only in the menu mode does ok
 * then run the loaders; in a forced mode the caller that opened the dialog continues the load
 * itself.
 */
#include "players/model/file_set_model.h"

#include <filesystem>

#include "core/binary_io.h"
#include "core/settings_keys.h"
#include "players/model/player_file.h"

using namespace zephron::core;

namespace zephron::players {
namespace {

struct FileTexts {
    const char* title;
    const char* filter;
    const char* defaultName;
};

// Player is the fallback case, so any DataFile not named above gets the player file's title,
// filter and default name.
FileTexts textsOf(DataFile file) {
    switch (file) {
        case DataFile::Ranking:
            return {"ランキングファイルの指定", "ランキングファイル(*.rnk)|*.rnk", "ZEPHRON.RNK"};
        case DataFile::AllTime:
            return {"歴代ランキングファイルの指定", "歴代ランキングファイル(*.rk2)|*.rk2", "ZEPHRON.RK2"};
        case DataFile::Player:
            break;
    }
    return {"プレーヤーファイルの指定", "プレーヤーファイル(*.dat)|*.dat", "PLAYER.DAT"};
}

// u8string yields char8_t strings; their bytes are copied unchanged into a std::string so the
// request carries UTF-8.
std::string utf8Of(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

FileDialogRequest DialogStartAt(const std::string& currentPath, const std::string& programFolder,
                                const std::string& defaultName) {
    FileDialogRequest request;
    // A path to a file that does not exist, even inside a real folder, starts the dialog in the
    // program folder with the default name.
    if (fileExists(currentPath)) {
        const auto p = pathFromUtf8(currentPath);
        request.folder = utf8Of(p.parent_path());
        request.fileName = utf8Of(p.filename());
    } else {
        request.folder = programFolder;
        request.fileName = defaultName;
    }
    return request;
}

int PathSettingKey(DataFile file) {
    switch (file) {
        case DataFile::Ranking:
            return setting::RankingPath;
        case DataFile::AllTime:
            return setting::AllTimeRankingPath;
        case DataFile::Player:
            break;
    }
    return setting::PlayerFilePath;
}

FileSetModel::FileSetModel(FileSetMode mode, Settings& settings, Prompter& prompter, FileSetLoaders loaders)
    : mode_(mode), settings_(settings), prompter_(prompter), loaders_(std::move(loaders)) {
    // Paths are kept as stored, untrimmed. Spaces are trimmed only when a path is checked or
    // written.
    for (DataFile file : {DataFile::Ranking, DataFile::AllTime, DataFile::Player})
        paths_[static_cast<int>(file)] = settings_.text(PathSettingKey(file));
}

bool FileSetModel::enabled(DataFile file) const {
    switch (mode_) {
        case FileSetMode::All:
            return true;
        case FileSetMode::Ranking:
            return file == DataFile::Ranking;
        case FileSetMode::Player:
            return file == DataFile::Player;
        case FileSetMode::AllTime:
            return file == DataFile::AllTime;
    }
    return false;
}

const std::string& FileSetModel::path(DataFile file) const {
    return paths_[static_cast<int>(file)];
}

FileDialogRequest FileSetModel::dialogFor(DataFile file) const {
    const FileTexts texts = textsOf(file);
    FileDialogRequest request = DialogStartAt(path(file), settings_.programFolder(), texts.defaultName);
    request.title = texts.title;
    request.filter = texts.filter;
    request.newFileAllowed = true;  // a file named here that is missing is created when loaded
    return request;
}

bool FileSetModel::choose(DataFile file, const std::string& chosen) {
    if (!enabled(file))
        return false;
    // The length check uses the trimmed path, while the label keeps the path exactly as chosen.
    if (!settings_.canStore(PathSettingKey(file), TrimSpaces(chosen))) {
        prompter_.ask(PathTooLongMessage(chosen));
        return false;
    }
    paths_[static_cast<int>(file)] = chosen;
    return true;
}

bool FileSetModel::ok() {
    // Writing stops at the first path that fails. Paths earlier in this order (ranking, player,
    // all-time) stay written and later ones are not.
    for (DataFile file : {DataFile::Ranking, DataFile::Player, DataFile::AllTime}) {
        if (!enabled(file))
            continue;
        // A path the settings record cannot hold would be lost at the next start.
        if (!settings_.write(PathSettingKey(file), TrimSpaces(path(file)))) {
            prompter_.ask({"ファイル設定エラー", "設定ファイルに書き込めませんでした:\n" + path(file),
                           MessageIcon::Warning, MessageButtons::Ok});
            return false;
        }
    }
    if (!cancelEnabled())
        return true;  // the loader that forced the dialog goes on by itself
    // Each loader is optional and an empty one is skipped. They run only after every enabled path
    // has been stored.
    if (loaders_.ranking)
        loaders_.ranking();
    if (loaders_.players)
        loaders_.players();
    if (loaders_.allTime)
        loaders_.allTime();
    return true;
}

}  // namespace zephron::players
