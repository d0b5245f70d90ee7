// Everything the installer takes from the operating system, behind one interface: the Linux
// host (linux/linux_host.h) maps it onto XDG folders, POSIX calls, libmspack and dlopen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setup/model/registry.h"

namespace zephron::setup {

// The system folders, each with a trailing separator. A folder that cannot be obtained is
// empty (the Windows and System folders are then fatal at start-up).
struct SystemFolders {
    std::string windows;
    std::string system;
    std::string programFiles;
    std::string temporary;
    std::string bootRoot;
    std::string startMenu;
    std::string programs;
    std::string desktop;
    std::string startup;
    std::string sendTo;
    // Only on a platform with all-users folders; elsewhere the user's folders stand in.
    bool hasCommonFolders = false;
    std::string commonStartMenu;
    std::string commonPrograms;
    std::string commonDesktop;
    std::string commonStartup;
};

enum class FileError { None, AlreadyExists, NotFound, SharingViolation, NotEmpty, AccessDenied, Other };

struct FileResult {
    FileError error = FileError::None;
    std::string text;  // the system's description of the error
    bool Ok() const { return error == FileError::None; }
};

enum class RegisterResult { Registered, CannotLoad, NoEntry, Failed };

struct Expansion {
    bool ok = false;
    std::string recordedName;  // the original file name the compressed file records
    std::string errorText;
};

// A shortcut as the script asks for it (paths already expanded, host separators).
struct ShortcutRequest {
    std::string path;  // where the shortcut goes, as the script names it
    std::string target;
    std::string arguments;
    std::string workingFolder;  // existing folder (the target's folder when none was given)
};

// One file-type association: files ending in "." + extension open with the program.
struct FileAssociation {
    std::string extension;    // without the dot
    std::string description;  // the type's name for people
    std::string contentType;  // the MIME type the desktop knows the files by
    std::string verb;
    std::string program;
    std::vector<std::string> arguments;  // "%1" stands for the file
    std::string commandLine;             // the program (quoted when it holds a space) and the arguments
    std::string iconIndex;
};

class Host {
  public:
    virtual ~Host() = default;

    virtual SystemFolders Folders() = 0;
    // The drive root of a path ("C:\" on Windows, "/" here).
    virtual std::string DriveRoot(const std::string& path) = 0;

    virtual bool FileExists(const std::string& path) = 0;
    virtual bool FolderExists(const std::string& path) = 0;
    virtual std::optional<std::uint64_t> FileSize(const std::string& path) = 0;
    // Last modification, in nanoseconds of the system clock.
    virtual std::optional<std::int64_t> ModificationTime(const std::string& path) = 0;
    virtual void SetModificationTime(const std::string& path, std::int64_t time) = 0;
    // Free bytes on the volume that holds `folder` (or would hold it, when it does not exist yet).
    virtual std::optional<std::uint64_t> FreeSpace(const std::string& folder) = 0;

    // One folder level; an existing folder gives AlreadyExists.
    virtual FileResult CreateFolder(const std::string& path) = 0;
    // Every missing level.
    virtual FileResult CreateFolders(const std::string& path) = 0;
    // A folder only this user can enter; fails when it exists.
    virtual FileResult CreatePrivateFolder(const std::string& path) = 0;
    // Copies over an existing file, keeping the source's modification time and leaving the
    // destination writable.
    virtual FileResult CopyFile(const std::string& source, const std::string& destination) = 0;
    virtual FileResult RemoveFile(const std::string& path) = 0;
    virtual FileResult RemoveFolderTree(const std::string& path) = 0;

    // Expands a file compressed in the Microsoft LZ (SZDD) format; a file in no known format is
    // copied as it is, under its own name.
    virtual Expansion ExpandCompressed(const std::string& source, const std::string& destination) = 0;
    // Loads the component and calls its DllRegisterServer.
    virtual RegisterResult RegisterComponent(const std::string& path) = 0;
    // Schedules `source` to replace `destination` at the next restart; false when that failed
    // or the platform has no such thing (it replaces files in use at once).
    virtual bool ReplaceAtRestart(const std::string& source, const std::string& destination) = 0;
    virtual bool OpenWithShell(const std::string& program, const std::string& parameters) = 0;
    // The system's restart dialog; false when the user declines it or there is none.
    virtual bool OfferRestart() = 0;
    // The running program (copied as the uninstaller).
    virtual std::string ProgramPath() = 0;

    virtual Registry& SystemRegistry() = 0;

    // Makes the shortcut and returns the path of the file it became (recorded for the
    // uninstaller even when it could not be made).
    virtual std::string MakeShortcut(const ShortcutRequest& request) = 0;

    // The program that opens files of this extension now, in the form RestoreAssociation
    // takes back; empty when there is none.
    virtual std::string CurrentAssociation(const FileAssociation& association) = 0;
    virtual bool Associate(const FileAssociation& association) = 0;
    // Undoes Associate: `previous` (as CurrentAssociation gave it before the first install)
    // opens the files again, or nothing when it is empty.
    virtual void RestoreAssociation(const std::string& extension, const std::string& previous) = 0;

    // The entry of the desktop that starts the uninstaller with the log ("… のアンインストール").
    virtual void AddUninstallEntry(const std::string& key, const std::string& displayName,
                                   const std::string& uninstaller, const std::string& log) = 0;
    virtual void RemoveUninstallEntry(const std::string& key) = 0;

    // Uninstalling: deletes the files a path names, "*" and "?" allowed in its last part.
    virtual FileResult DeleteFiles(const std::string& pattern) = 0;
    // Removes one folder; fails with NotEmpty while anything is in it.
    virtual FileResult RemoveFolder(const std::string& path) = 0;
    // Calls the component's DllUnregisterServer when it has one (failures are silent).
    virtual void UnregisterComponent(const std::string& path) = 0;
    virtual void SetCurrentFolder(const std::string& path) = 0;
    // The path with every link on the way followed (a missing tail kept as written); the
    // uninstaller deletes nothing through a link that leads out of where the log may delete.
    // A host without links returns the path as it is.
    virtual std::string ResolvedPath(const std::string& path) { return path; }
    // After an uninstall: the installer's own state that no install needs any longer goes.
    virtual void TidyUp() = 0;

    // INI files as the profile functions write them. The Windows host calls the system's own;
    // elsewhere ProfileFile does the same to the text, written in one piece.
    virtual bool WriteProfileString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& value);
    // Removes a section, and the file when no section is left in it.
    virtual void RemoveProfileSection(const std::string& file, const std::string& section);
};

}  // namespace zephron::setup
