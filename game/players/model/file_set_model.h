// The file-location dialog "ファイルの設定" (frmFileSet) without its window: which paths it shows
// and may change, where its file dialogs start, and what OK stores and loads.
#pragma once

#include <functional>
#include <string>

#include "core/ports.h"
#include "core/settings_store.h"

namespace zephron::players {

// 0: all three files (menu); 1, 2, 3: one missing file, with Cancel disabled.
enum class FileSetMode { All = 0, Ranking = 1, Player = 2, AllTime = 3 };

enum class DataFile { Ranking, AllTime, Player };

// How the loaders reach the dialog when a file is missing: it opens in a forced mode and
// returns when OK has stored the new path. False means no path will come (the program ends).
class FileSetOpener {
  public:
    virtual ~FileSetOpener() = default;
    virtual bool openForced(FileSetMode mode) = 0;
};

// What an open or save dialog is given.
struct FileDialogRequest {
    std::string title;
    std::string filter;  // "caption|patterns"
    std::string folder;  // UTF-8
    std::string fileName;
    // The name may be one that does not exist yet (a file to be created).
    bool newFileAllowed = false;
};

// The folder and name an open dialog starts with for `currentPath`: its own folder and name
// when the file exists, else the program folder and `defaultName`.
FileDialogRequest DialogStartAt(const std::string& currentPath, const std::string& programFolder,
                                const std::string& defaultName);

// The settings key that holds the path of a data file.
int PathSettingKey(DataFile file);

// Loads run by OK when the dialog was opened from the menu.
struct FileSetLoaders {
    std::function<void()> ranking;
    std::function<void()> players;
    std::function<void()> allTime;
};

class FileSetModel {
  public:
    FileSetModel(FileSetMode mode, core::Settings& settings, core::Prompter& prompter,
                 FileSetLoaders loaders = {});

    FileSetMode mode() const { return mode_; }
    // The forced modes keep the user in the dialog until a path is set.
    bool cancelEnabled() const { return mode_ == FileSetMode::All; }
    // Whether the label and "選択" button of a file can be used in this mode.
    bool enabled(DataFile file) const;
    // The path shown in a file's label.
    const std::string& path(DataFile file) const;

    // The open dialog of a "選択" button.
    FileDialogRequest dialogFor(DataFile file) const;
    // A path chosen in that dialog (it may name a file that does not exist yet). A path the
    // settings file cannot hold (too long, and outside the program folder) is refused with a
    // warning and the label keeps its path: false.
    bool choose(DataFile file, const std::string& path);

    // "ＯＫ": stores the paths of the mode and, from the menu, loads the files at once.
    // False (with a warning shown) when a path could not be stored; the dialog stays open.
    bool ok();

  private:
    FileSetMode mode_;
    core::Settings& settings_;
    core::Prompter& prompter_;
    FileSetLoaders loaders_;
    std::string paths_[3];
};

}  // namespace zephron::players
