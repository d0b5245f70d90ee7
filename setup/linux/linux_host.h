// The installer's host on Linux. Windows places map onto XDG folders (see the table in the
// README), the registry is a file of the installer's own in its state folder, compressed
// sources are expanded by libmspack, components are registered through dlopen, free space
// comes from statvfs. Linux replaces files in use, so nothing is ever scheduled for a restart.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setup/linux/desktop_entries.h"
#include "setup/model/host.h"

namespace zephron::setup {

// The environment the folders are worked out from: variables and whether we run as root.
struct LinuxEnvironment {
    std::function<std::optional<std::string>(const std::string&)> variable;
    bool root = false;
    static LinuxEnvironment Current();
};

// The folder table; empty Windows/System folders when HOME is not set (for a normal user).
SystemFolders LinuxFolders(const LinuxEnvironment& environment);
// Where the desktop keeps menu entries, MIME packages and default programs.
DesktopPlaces LinuxDesktopPlaces(const LinuxEnvironment& environment);

class LinuxHost : public Host {
  public:
    explicit LinuxHost(LinuxEnvironment environment = LinuxEnvironment::Current());
    ~LinuxHost() override;

    // Single instance: a lock file in the user's runtime folder (else the temporary folder),
    // held until the program ends and removed then. False when another installer holds it.
    bool AcquireSingleInstance();

    SystemFolders Folders() override;
    std::string DriveRoot(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    std::optional<std::uint64_t> FileSize(const std::string& path) override;
    std::optional<std::int64_t> ModificationTime(const std::string& path) override;
    void SetModificationTime(const std::string& path, std::int64_t time) override;
    std::optional<std::uint64_t> FreeSpace(const std::string& folder) override;
    FileResult CreateFolder(const std::string& path) override;
    FileResult CreateFolders(const std::string& path) override;
    FileResult CreatePrivateFolder(const std::string& path) override;
    FileResult CopyFile(const std::string& source, const std::string& destination) override;
    FileResult RemoveFile(const std::string& path) override;
    FileResult RemoveFolderTree(const std::string& path) override;
    Expansion ExpandCompressed(const std::string& source, const std::string& destination) override;
    RegisterResult RegisterComponent(const std::string& path) override;
    bool ReplaceAtRestart(const std::string& source, const std::string& destination) override;
    bool OpenWithShell(const std::string& program, const std::string& parameters) override;
    bool OfferRestart() override;
    std::string ProgramPath() override;
    Registry& SystemRegistry() override;
    std::string MakeShortcut(const ShortcutRequest& request) override;
    std::string CurrentAssociation(const FileAssociation& association) override;
    bool Associate(const FileAssociation& association) override;
    void RestoreAssociation(const std::string& extension, const std::string& previous) override;
    void AddUninstallEntry(const std::string& key, const std::string& displayName,
                           const std::string& uninstaller, const std::string& log) override;
    void RemoveUninstallEntry(const std::string& key) override;
    FileResult DeleteFiles(const std::string& pattern) override;
    FileResult RemoveFolder(const std::string& path) override;
    void UnregisterComponent(const std::string& path) override;
    void SetCurrentFolder(const std::string& path) override;
    std::string ResolvedPath(const std::string& path) override;
    void TidyUp() override;

    const DesktopPlaces& Desktop() const { return desktop_; }

  private:
    LinuxEnvironment environment_;
    SystemFolders folders_;
    DesktopPlaces desktop_;
    std::unique_ptr<RegistryFile> registry_;
    std::vector<std::string> missingAtStart_;
    int lockFile_ = -1;
    std::string lockPath_;
};

}  // namespace zephron::setup
