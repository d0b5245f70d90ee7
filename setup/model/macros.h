// The path macros of the setup script and the registry root macros.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zephron::setup {

// The folders the macros stand for, each with a trailing separator. `app` is the text "(App)"
// until the install folder is chosen, `installDriveRoot` empty until the install starts.
struct MacroFolders {
    std::string app = "(App)";
    std::string programFiles;
    std::string windows;
    std::string system;
    std::string temporary;
    std::string bootRoot;
    std::string installDriveRoot;
    std::string programDriveRoot;
    std::string startMenu;
    std::string programs;
    std::string desktop;
    std::string startup;
    std::string sendTo;
    std::string commonStartMenu;
    std::string commonPrograms;
    std::string commonDesktop;
    std::string commonStartup;

    // The folders (not the drive roots) that a path may reach through "..".
    std::vector<std::string> FolderRoots() const;
};

// Replaces every macro, without regard to case, in the fixed order of the table; where the
// text after a macro starts with a separator and the macro's value ends with one, one of the
// two goes. Separators are left as they are.
std::string ExpandMacros(std::string_view text, const MacroFolders& folders);
// ExpandMacros, then "\" turned into "/": the form every path-like script value is used in.
std::string ExpandPath(std::string_view text, const MacroFolders& folders);

// A script path that climbs out of every folder the macros name (through "..") or that is not
// absolute after expansion is refused: a broken script must not write or delete elsewhere.
bool IsAllowedScriptPath(std::string_view expandedPath, const MacroFolders& folders);
// What the failure report says of such a path.
inline constexpr const char* kRefusedPathText =
    "セットアップの対象となるフォルダの外を指しているため，処理しませんでした．";

enum class RegistryRoot { ClassesRoot, LocalMachine, Users, CurrentUser };

struct RegistryKeyText {
    RegistryRoot root = RegistryRoot::CurrentUser;
    std::string path;
};

// A key text of the script: its root macro as the first 7 characters when it starts with "("
// or has ")" as its 7th character, otherwise the whole text under HKEY_CURRENT_USER. With
// `trimSeparators` one leading and one trailing "\" of the path are removed (as when the
// installer opens the key).
RegistryKeyText ParseRegistryKeyText(std::string_view text, bool trimSeparators = true);
const char* RegistryRootName(RegistryRoot root);

}  // namespace zephron::setup
