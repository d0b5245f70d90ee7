// What the desktop knows of programs on Linux, written as the freedesktop.org standards
// (and xdg-mime) have it: desktop entry files for shortcuts and menu entries, a MIME package
// per associated extension, and the default program of a MIME type in mimeapps.list.
#pragma once

#include <optional>
#include <string>

#include "setup/model/host.h"

namespace zephron::setup {

struct DesktopPlaces {
    std::string applications;  // $XDG_DATA_HOME/applications/
    std::string mime;          // $XDG_DATA_HOME/mime/
    std::string mimeApps;      // $XDG_CONFIG_HOME/mimeapps.list
};

// One argument of an Exec line, quoted as the desktop entry standard asks.
std::string QuoteExecArgument(const std::string& argument);
// A Windows-style argument text split into its words (double quotes group, and go).
std::vector<std::string> SplitArguments(const std::string& text);

// Makes the shortcut as a desktop entry file (".lnk" becomes ".desktop"); returns its path.
std::string WriteShortcutEntry(const ShortcutRequest& request);

// The [Default Applications] entry of a MIME type in mimeapps.list text; editing keeps every
// other byte of the file.
std::optional<std::string> DefaultApplication(const std::string& mimeAppsText, const std::string& type);
std::string WithDefaultApplication(const std::string& mimeAppsText, const std::string& type,
                                   const std::optional<std::string>& handler);

// The file-type association of one extension: a MIME package "ventrel-<ext>.xml", a hidden
// handler entry "ventrel-<ext>_auto_file.desktop" and the type's default program.
std::string HandlerId(const std::string& extension);
std::string CurrentDefault(const DesktopPlaces& places, const std::string& type);
bool RegisterAssociation(const DesktopPlaces& places, const FileAssociation& association);
void UndoAssociation(const DesktopPlaces& places, const std::string& extension, const std::string& previous);

// The menu entry "<name> のアンインストール" that starts the uninstaller with the log.
std::string UninstallEntryPath(const DesktopPlaces& places, const std::string& key);
void WriteUninstallEntry(const DesktopPlaces& places, const std::string& key, const std::string& displayName,
                         const std::string& uninstaller, const std::string& log);

}  // namespace zephron::setup
