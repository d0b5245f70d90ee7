/*
 * Turns the setup script's path macros into folder paths, decides whether an expanded path may be
 * used, and splits registry key texts into a root and a path. IsAllowedScriptPath judges a path
 * that is already expanded, against FolderRoots, so ExpandPath has to run first.
 */
#include "setup/model/macros.h"

#include <utility>

#include "setup/model/paths.h"
#include "setup/model/text_util.h"

namespace zephron::setup {

std::vector<std::string> MacroFolders::FolderRoots() const {
    std::vector<std::string> roots;
    // The drive roots (bootRoot, installDriveRoot, programDriveRoot) are not in this list, and
    // only folders that IsAbsolutePath accepts are kept.
    for (const std::string* folder :
         {&app, &programFiles, &windows, &system, &temporary, &startMenu, &programs, &desktop, &startup,
          &sendTo, &commonStartMenu, &commonPrograms, &commonDesktop, &commonStartup}) {
        if (IsAbsolutePath(*folder)) {
            roots.push_back(*folder);
        }
    }
    return roots;
}

std::string ExpandMacros(std::string_view text, const MacroFolders& folders) {
    const std::pair<const char*, const std::string*> table[] = {
        {"(App)", &folders.app},
        {"(Prg)", &folders.programFiles},
        {"(Win)", &folders.windows},
        {"(Sys)", &folders.system},
        {"(Tmp)", &folders.temporary},
        {"(Boo)", &folders.bootRoot},
        {"(Set)", &folders.installDriveRoot},
        {"(Edr)", &folders.programDriveRoot},
        {"(Smn)", &folders.startMenu},
        {"(Sta)", &folders.programs},
        {"(Dsk)", &folders.desktop},
        {"(Sup)", &folders.startup},
        {"(Sen)", &folders.sendTo},
        {"(C_Smn)", &folders.commonStartMenu},
        {"(C_Sta)", &folders.commonPrograms},
        {"(C_Dsk)", &folders.commonDesktop},
        {"(C_Sup)", &folders.commonStartup},
    };
    std::string expanded(text);
    // Each macro is replaced everywhere before the next one is looked for, so text put in by one
    // value can still be matched by a macro further down the table.
    for (const auto& [macro, value] : table) {
        const std::string_view name(macro);
        std::size_t at = FindNoCase(expanded, name);
        while (at != std::string::npos) {
            std::size_t end = at + name.size();
            // Example: "(App)\bin" with app "C:\Prog\" puts end on the "\", which is dropped,
            // giving "C:\Prog\bin"; an empty value keeps the separator.
            if (end < expanded.size() && IsSeparator(expanded[end]) && !value->empty() &&
                IsSeparator(value->back())) {
                ++end;
            }
            expanded.replace(at, end - at, *value);
            // The search goes on after the inserted value, so a value that holds its own macro, as
            // app does while it is still "(App)", is not expanded again and the loop ends.
            at = FindNoCase(expanded, name, at + value->size());
        }
    }
    return expanded;
}

std::string ExpandPath(std::string_view text, const MacroFolders& folders) {
    return ToHostSeparators(ExpandMacros(text, folders));
}

bool IsAllowedScriptPath(std::string_view expandedPath, const MacroFolders& folders) {
    if (!IsAbsolutePath(expandedPath)) {
        return false;
    }
    // An absolute path with no ".." segment passes without any root check; only a climbing path
    // has to lie inside one of the named folders.
    if (!HasDotDotSegment(expandedPath)) {
        return true;
    }
    for (const std::string& root : folders.FolderRoots()) {
        if (IsInsideFolder(expandedPath, root)) {
            return true;
        }
    }
    return false;
}

RegistryKeyText ParseRegistryKeyText(std::string_view text, bool trimSeparators) {
    RegistryKeyText key;
    std::string_view path = text;
    // Example: "(Local)\Software\X\" gives LocalMachine and, trimmed, "Software\X"; a text shorter
    // than seven characters that starts with "(" is taken whole as the macro and leaves an empty
    // path.
    if (!text.empty() && (text.front() == '(' || (text.size() >= 7 && text[6] == ')'))) {
        const std::string_view macro = text.substr(0, std::min<std::size_t>(7, text.size()));
        path = text.substr(macro.size());
        if (EqualsNoCase(macro, "(Class)")) {
            key.root = RegistryRoot::ClassesRoot;
        } else if (EqualsNoCase(macro, "(Local)")) {
            key.root = RegistryRoot::LocalMachine;
        } else if (EqualsNoCase(macro, "(Users)")) {
            key.root = RegistryRoot::Users;
        }
    }
    if (trimSeparators) {
        if (!path.empty() && path.front() == '\\') {
            path.remove_prefix(1);
        }
        if (!path.empty() && path.back() == '\\') {
            path.remove_suffix(1);
        }
    }
    key.path = std::string(path);
    return key;
}

const char* RegistryRootName(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return "HKEY_CLASSES_ROOT";
        case RegistryRoot::LocalMachine:
            return "HKEY_LOCAL_MACHINE";
        case RegistryRoot::Users:
            return "HKEY_USERS";
        case RegistryRoot::CurrentUser:
            break;
    }
    // CurrentUser and any value outside the enum both end here.
    return "HKEY_CURRENT_USER";
}

}  // namespace zephron::setup
