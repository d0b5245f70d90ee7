// Everything the installer takes from the operating system, behind one interface: the Linux
// host (linux/linux_host.h) maps it onto XDG folders, POSIX calls, libmspack and dlopen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

enum class FileError { None, AlreadyExists, NotFound, SharingViolation, Other };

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
};

}  // namespace zephron::setup
