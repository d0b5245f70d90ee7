// The installer's host on Windows: the system's own folders, registry, shell links, profile
// functions, LZ expansion (lz32), component registration, free space and replacement at the
// next restart.
#pragma once

#include <string>

#include "setup/model/host.h"
#include "setup/windows/windows_registry.h"

namespace zephron::setup {

// Implements every Host operation declared below with Windows calls. It holds its registry access
// in a WindowsRegistry member and the system folder locations in a SystemFolders member, next to a
// raw handle for the single-instance mutex and a COM flag.
class WindowsHost : public Host {
  public:
    WindowsHost();
    ~WindowsHost() override;
    // Copying is deleted, so the mutex handle and the COM flag stay with one object and are never
    // shared by two.
    WindowsHost(const WindowsHost&) = delete;
    WindowsHost& operator=(const WindowsHost&) = delete;

    // Single instance: a named mutex, held until the program ends. False when another installer
    // holds it.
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
    // Hands callers the registry as the abstract Registry type, so code using it sees only that
    // interface and not WindowsRegistry.
    Registry& SystemRegistry() override;
    std::string MakeShortcut(const ShortcutRequest& request) override;
    std::string CurrentAssociation(const FileAssociation& association) override;
    bool Associate(const FileAssociation& association) override;
    // previous is a string, the same type CurrentAssociation returns, so a value read before
    // Associate can be given back here for the same extension.
    void RestoreAssociation(const std::string& extension, const std::string& previous) override;
    // key names the uninstall entry, and RemoveUninstallEntry takes the same key to remove it
    // again.
    void AddUninstallEntry(const std::string& key, const std::string& displayName,
                           const std::string& uninstaller, const std::string& log) override;
    void RemoveUninstallEntry(const std::string& key) override;
    FileResult DeleteFiles(const std::string& pattern) override;
    FileResult RemoveFolder(const std::string& path) override;
    void UnregisterComponent(const std::string& path) override;
    void SetCurrentFolder(const std::string& path) override;
    void TidyUp() override;
    bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                            const std::string& value) override;
    void RemoveProfileSection(const std::string& file, const std::string& section) override;

  private:
    WindowsRegistry registry_;
    SystemFolders folders_;
    // Held as void* so this header needs no windows.h; it starts as nullptr.
    void* mutex_ = nullptr;
    bool comStarted_ = false;
};

}  // namespace zephron::setup
