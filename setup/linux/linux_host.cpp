#include "setup/linux/linux_host.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include <mspack.h>

#include "setup/model/file_io.h"
#include "setup/model/paths.h"
#include "setup/model/profile_file.h"

extern char** environ;

namespace zephron::setup {
namespace {

namespace fs = std::filesystem;

// Where the installs note the folders of the home they made.
constexpr const char* kMadeFolders = "SOFTWARE\\Ventrel\\MadeFolders";

FileResult ErrorResult(int error) {
    FileResult result;
    result.error = error == EEXIST                       ? FileError::AlreadyExists
                   : error == ENOENT                     ? FileError::NotFound
                   : error == ETXTBSY                    ? FileError::SharingViolation
                   : error == ENOTEMPTY                  ? FileError::NotEmpty
                   : (error == EACCES || error == EPERM) ? FileError::AccessDenied
                                                         : FileError::Other;
    result.text = std::strerror(error);
    return result;
}

std::optional<std::string> AbsoluteVariable(const LinuxEnvironment& environment, const std::string& name) {
    std::optional<std::string> value = environment.variable(name);
    if (value && IsAbsolutePath(*value)) {
        return value;
    }
    return std::nullopt;
}

// XDG_DESKTOP_DIR from user-dirs.dirs ("$HOME/Desktop" form), else ~/Desktop.
std::string DesktopFolder(const std::string& home, const std::string& config) {
    if (const std::optional<std::string> text = ReadWholeFile(config + "user-dirs.dirs")) {
        std::istringstream lines(*text);
        std::string line;
        while (std::getline(lines, line)) {
            const std::string prefix = "XDG_DESKTOP_DIR=\"";
            if (line.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            std::string value = line.substr(prefix.size());
            value = value.substr(0, value.find('"'));
            if (value.compare(0, 5, "$HOME") == 0) {
                value = home.substr(0, home.size() - 1) + value.substr(5);
            }
            if (IsAbsolutePath(value)) {
                return WithTrailingSeparator(value);
            }
        }
    }
    return home + "Desktop/";
}

}  // namespace

LinuxEnvironment LinuxEnvironment::Current() {
    LinuxEnvironment environment;
    environment.variable = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr || *value == '\0') {
            return std::nullopt;
        }
        return std::string(value);
    };
    // Root installs for every user, unless told to keep to its own home (VENTREL_SCOPE=user).
    const char* scope = std::getenv("VENTREL_SCOPE");
    environment.root = geteuid() == 0 && !(scope != nullptr && std::string(scope) == "user");
    return environment;
}

SystemFolders LinuxFolders(const LinuxEnvironment& environment) {
    SystemFolders folders;
    const std::optional<std::string> homeVariable = AbsoluteVariable(environment, "HOME");
    const std::string home = homeVariable ? WithTrailingSeparator(*homeVariable) : std::string();
    const auto xdg = [&](const char* name, const char* fallback) -> std::string {
        if (const std::optional<std::string> value = AbsoluteVariable(environment, name)) {
            return WithTrailingSeparator(*value);
        }
        return home.empty() ? std::string() : home + fallback;
    };
    const std::string data = xdg("XDG_DATA_HOME", ".local/share/");
    const std::string config = xdg("XDG_CONFIG_HOME", ".config/");
    const std::string state = xdg("XDG_STATE_HOME", ".local/state/");

    if (environment.root) {
        folders.windows = "/var/lib/ventrel/";
        folders.system = "/usr/local/lib/";
        folders.programFiles = "/opt/";
    } else if (!home.empty()) {
        folders.windows = state + "ventrel/";
        folders.system = home + ".local/lib/";
        folders.programFiles = home + ".local/opt/";
    }
    const std::optional<std::string> tmpdir = AbsoluteVariable(environment, "TMPDIR");
    folders.temporary = WithTrailingSeparator(tmpdir ? *tmpdir : "/tmp");
    folders.bootRoot = "/";
    if (!home.empty()) {
        folders.startMenu = data + "applications/";
        folders.programs = data + "applications/";
        folders.desktop = DesktopFolder(home, config);
        folders.startup = config + "autostart/";
        folders.sendTo = data + "ventrel/SendTo/";
    }
    if (environment.root) {
        folders.hasCommonFolders = true;
        folders.commonStartMenu = "/usr/local/share/applications/";
        folders.commonPrograms = "/usr/local/share/applications/";
        folders.commonDesktop = folders.desktop;  // Linux desktops have no desktop for all users
        folders.commonStartup = "/etc/xdg/autostart/";
    }
    return folders;
}

DesktopPlaces LinuxDesktopPlaces(const LinuxEnvironment& environment) {
    const std::optional<std::string> homeVariable = AbsoluteVariable(environment, "HOME");
    const std::string home = homeVariable ? WithTrailingSeparator(*homeVariable) : std::string("/");
    const auto xdg = [&](const char* name, const char* fallback) -> std::string {
        if (const std::optional<std::string> value = AbsoluteVariable(environment, name)) {
            return WithTrailingSeparator(*value);
        }
        return home + fallback;
    };
    const std::string data = xdg("XDG_DATA_HOME", ".local/share/");
    DesktopPlaces places;
    places.applications = data + "applications/";
    places.mime = data + "mime/";
    places.mimeApps = xdg("XDG_CONFIG_HOME", ".config/") + "mimeapps.list";
    return places;
}

LinuxHost::LinuxHost(LinuxEnvironment environment) : environment_(std::move(environment)) {
    folders_ = LinuxFolders(environment_);
    desktop_ = LinuxDesktopPlaces(environment_);
    // The state folder and the desktop's places are made only by what writes there. Those
    // missing now are the ones an install would make, and may be taken away again.
    for (std::string folder :
         {folders_.windows, folders_.system, folders_.programFiles, folders_.programs, folders_.desktop,
          folders_.startup, folders_.sendTo, desktop_.applications, desktop_.mime + "packages/",
          WithTrailingSeparator(FolderPart(desktop_.mimeApps))}) {
        while (IsAbsolutePath(folder) && LexicallyNormal(folder).size() > 1 && !FolderExists(folder)) {
            if (std::find(missingAtStart_.begin(), missingAtStart_.end(), folder) == missingAtStart_.end()) {
                missingAtStart_.push_back(folder);
            }
            folder = WithTrailingSeparator(FolderPart(folder.substr(0, folder.size() - 1)));
        }
    }
    if (!folders_.windows.empty()) {
        registry_ = std::make_unique<RegistryFile>(folders_.windows + "registry.ini");
    } else {
        registry_ = std::make_unique<RegistryFile>("/dev/null");
    }
}

LinuxHost::~LinuxHost() {
    if (lockFile_ >= 0) {
        // Removed while still held: a run that opened it meanwhile finds it locked and leaves.
        unlink(lockPath_.c_str());
        close(lockFile_);
    }
}

bool LinuxHost::AcquireSingleInstance() {
    // Every run of this user meets at one lock, whatever its state folder: the runtime folder,
    // else the temporary folder with the user's id in the name.
    const std::optional<std::string> runtime = AbsoluteVariable(environment_, "XDG_RUNTIME_DIR");
    const std::string path = runtime ? WithTrailingSeparator(*runtime) + "VNTSETUP.lock"
                                     : folders_.temporary + "VNTSETUP-" + std::to_string(geteuid()) + ".lock";
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        return true;  // no lock to be had: run rather than refuse
    }
    struct stat info {};
    // A file someone else made under our name in a shared folder is not ours to lock or remove.
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(file);
        return true;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        close(file);
        return false;
    }
    // The run before may have removed the file between our open and our lock: then the lock
    // is on a file nobody else meets, and the path's new file is the one to hold.
    struct stat atPath {};
    if (fstat(file, &info) != 0 || stat(path.c_str(), &atPath) != 0 || atPath.st_ino != info.st_ino ||
        atPath.st_dev != info.st_dev) {
        close(file);
        return AcquireSingleInstance();
    }
    lockFile_ = file;
    lockPath_ = path;
    return true;
}

SystemFolders LinuxHost::Folders() {
    return folders_;
}

std::string LinuxHost::DriveRoot(const std::string&) {
    return "/";
}

bool LinuxHost::FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool LinuxHost::FolderExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::uint64_t> LinuxHost::FileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::int64_t> LinuxHost::ModificationTime(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

void LinuxHost::SetModificationTime(const std::string& path, std::int64_t time) {
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time / 1000000000), time % 1000000000}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::optional<std::uint64_t> LinuxHost::FreeSpace(const std::string& folder) {
    // The folder may not exist yet: ask about the nearest one that does.
    std::string probe = LexicallyNormal(folder);
    while (!probe.empty() && !FolderExists(probe)) {
        probe = FolderPart(probe.back() == '/' ? probe.substr(0, probe.size() - 1) : probe);
    }
    if (probe.empty()) {
        probe = "/";
    }
    struct statvfs info {};
    if (statvfs(probe.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

FileResult LinuxHost::CreateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) != 0) {
        return ErrorResult(errno);
    }
    return {};
}

FileResult LinuxHost::CreateFolders(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error || !FolderExists(path)) {
        return ErrorResult(error ? error.value() : ENOTDIR);
    }
    return {};
}

FileResult LinuxHost::CreatePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0) {
        return ErrorResult(errno);
    }
    return {};
}

FileResult LinuxHost::CopyFile(const std::string& source, const std::string& destination) {
    // The System and Windows folders always exist where scripts were written for; here they
    // are made by the first file that goes there.
    for (const std::string* folder : {&folders_.system, &folders_.windows}) {
        if (!folder->empty() && WithTrailingSeparator(FolderPart(destination)) == *folder) {
            CreateFolders(*folder);
        }
    }
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return ErrorResult(errno);
    }
    struct stat info {};
    fstat(in, &info);
    // Written beside the destination and renamed over it: a program that runs from the old
    // file keeps it, and nobody sees half a file.
    const std::string temporary = destination + ".vstmp";
    unlink(temporary.c_str());
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        close(in);
        return ErrorResult(error);
    }
    std::vector<char> buffer(1 << 16);
    int error = 0;
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (wrote < 0) {
                error = errno;
                break;
            }
            done += wrote;
        }
        if (error != 0) {
            break;
        }
    }
    close(in);
    // The copy is left writable for its owner (the read-only attribute cleared) and keeps the
    // source's modification time, as the "newer file" rule needs.
    fchmod(out, (info.st_mode & 0777) | S_IWUSR);
    const timespec times[2] = {info.st_atim, info.st_mtim};
    futimens(out, times);
    if (close(out) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), destination.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return ErrorResult(error);
    }
    return {};
}

FileResult LinuxHost::RemoveFile(const std::string& path) {
    if (unlink(path.c_str()) != 0) {
        return ErrorResult(errno);
    }
    return {};
}

FileResult LinuxHost::RemoveFolderTree(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error) {
        return ErrorResult(error.value());
    }
    return {};
}

Expansion LinuxHost::ExpandCompressed(const std::string& source, const std::string& destination) {
    Expansion expansion;
    msszdd_decompressor* decompressor = mspack_create_szdd_decompressor(nullptr);
    if (decompressor == nullptr) {
        expansion.errorText = "展開機能を初期化できませんでした．";
        return expansion;
    }
    msszddd_header* header = decompressor->open(decompressor, source.c_str());
    if (header == nullptr) {
        const int error = decompressor->last_error(decompressor);
        mspack_destroy_szdd_decompressor(decompressor);
        if (error == MSPACK_ERR_SIGNATURE) {
            // Not compressed after all: like the system's expansion, take it as it is.
            const FileResult copied = CopyFile(source, destination);
            expansion.ok = copied.Ok();
            expansion.recordedName = FileNamePart(source);
            expansion.errorText = copied.text;
            return expansion;
        }
        expansion.errorText = "圧縮ファイルを開けませんでした．(" + std::to_string(error) + ")";
        return expansion;
    }
    std::string name = FileNamePart(source);
    if (!name.empty() && name.back() == '_') {
        name.pop_back();
        if (header->missing_char != '\0') {
            name += header->missing_char;
        } else if (!name.empty() && name.back() == '.') {
            name.pop_back();
        }
    }
    const off_t expected = header->length;
    const int error = decompressor->extract(decompressor, header, destination.c_str());
    decompressor->close(decompressor, header);
    mspack_destroy_szdd_decompressor(decompressor);
    if (error != MSPACK_ERR_OK) {
        unlink(destination.c_str());
        expansion.errorText = "圧縮ファイルの展開に失敗しました．(" + std::to_string(error) + ")";
        return expansion;
    }
    // The expander stops quietly where a cut or damaged file ends: the length the header
    // records is the only witness that the whole file came out.
    struct stat expanded {};
    if (stat(destination.c_str(), &expanded) != 0 || expanded.st_size != expected) {
        unlink(destination.c_str());
        expansion.errorText = "圧縮ファイルが壊れているため，展開できませんでした．";
        return expansion;
    }
    struct stat info {};
    if (stat(source.c_str(), &info) == 0) {
        chmod(destination.c_str(), (info.st_mode & 0777) | S_IWUSR);
    }
    expansion.ok = true;
    expansion.recordedName = name;
    return expansion;
}

RegisterResult LinuxHost::RegisterComponent(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return RegisterResult::CannotLoad;
    }
    using Entry = long (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(library, "DllRegisterServer"));
    RegisterResult result = RegisterResult::NoEntry;
    if (entry != nullptr) {
        result = entry() < 0 ? RegisterResult::Failed : RegisterResult::Registered;
    }
    dlclose(library);
    return result;
}

bool LinuxHost::ReplaceAtRestart(const std::string&, const std::string&) {
    return false;
}

bool LinuxHost::OpenWithShell(const std::string& program, const std::string& parameters) {
    std::vector<std::string> words;
    if (access(program.c_str(), X_OK) == 0 && FileExists(program)) {
        words.push_back(program);
        std::istringstream split(parameters);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
    } else {
        // Documents and pages go to the desktop's opener.
        words = {"xdg-open", program};
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    return posix_spawnp(&child, argv.front(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool LinuxHost::OfferRestart() {
    // Desktops share no restart dialog, and nothing installed here waits for a restart: the
    // user is told to restart instead (the warning that follows a declined restart).
    return false;
}

std::string LinuxHost::ProgramPath() {
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

Registry& LinuxHost::SystemRegistry() {
    return *registry_;
}

std::string LinuxHost::MakeShortcut(const ShortcutRequest& request) {
    return WriteShortcutEntry(request);
}

std::string LinuxHost::CurrentAssociation(const FileAssociation& association) {
    return CurrentDefault(desktop_, association.contentType);
}

bool LinuxHost::Associate(const FileAssociation& association) {
    return RegisterAssociation(desktop_, association);
}

void LinuxHost::RestoreAssociation(const std::string& extension, const std::string& previous) {
    UndoAssociation(desktop_, extension, previous);
}

void LinuxHost::AddUninstallEntry(const std::string& key, const std::string& displayName,
                                  const std::string& uninstaller, const std::string& log) {
    WriteUninstallEntry(desktop_, key, displayName, uninstaller, log);
    // The last thing an install makes: the folders it made for all it installed are noted, so
    // that the last uninstall takes them away again (and none that was there before).
    for (const std::string& folder : missingAtStart_) {
        if (FolderExists(folder)) {
            registry_->WriteDword(RegistryRoot::LocalMachine, kMadeFolders, folder, 1);
        }
    }
}

void LinuxHost::RemoveUninstallEntry(const std::string& key) {
    unlink(UninstallEntryPath(desktop_, key).c_str());
}

FileResult LinuxHost::DeleteFiles(const std::string& pattern) {
    const std::string name = FileNamePart(pattern);
    if (name.find_first_of("*?") == std::string::npos) {
        return RemoveFile(pattern);
    }
    // Wildcards match names without regard to case, as the system they were written for does.
    const std::string folder = FolderPart(pattern);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "/" : folder, error)) {
        const std::string candidate = entry.path().filename().string();
        if (!entry.is_directory(error) && fnmatch(name.c_str(), candidate.c_str(), FNM_CASEFOLD) == 0) {
            unlink(entry.path().c_str());
        }
    }
    return {};
}

FileResult LinuxHost::RemoveFolder(const std::string& path) {
    if (rmdir(path.c_str()) != 0) {
        return ErrorResult(errno == EEXIST ? ENOTEMPTY : errno);
    }
    return {};
}

void LinuxHost::UnregisterComponent(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return;
    }
    using Entry = long (*)();
    if (const auto entry = reinterpret_cast<Entry>(dlsym(library, "DllUnregisterServer"))) {
        entry();
    }
    dlclose(library);
}

void LinuxHost::SetCurrentFolder(const std::string& path) {
    if (chdir(path.c_str()) != 0) {
        // Staying where we are only matters if that is the install folder; it is removed by path.
        return;
    }
}

std::string LinuxHost::ResolvedPath(const std::string& path) {
    std::error_code error;
    const std::string resolved = fs::weakly_canonical(path, error).string();
    if (error || resolved.empty()) {
        return path;
    }
    const bool folder = !path.empty() && path.back() == '/';
    return folder ? WithTrailingSeparator(resolved) : resolved;
}

void LinuxHost::TidyUp() {
    if (folders_.windows.empty()) {
        return;
    }
    // With no install left that needs it, the state folder holds only the uninstaller, the
    // registry with nothing but the folders the installs made, and perhaps an old lock: all
    // go, then those folders where they are empty, so that the home is as it was.
    const std::string registryPath = folders_.windows + "registry.ini";
    std::vector<std::string> made;
    if (const std::optional<std::string> text = ReadWholeFile(registryPath)) {
        const std::vector<std::string> sections = ProfileFile::Parse(*text).SectionNames();
        if (sections.size() > 1 || (sections.size() == 1 &&
                                    sections.front() != std::string("HKEY_LOCAL_MACHINE\\") + kMadeFolders)) {
            return;
        }
        made = registry_->ValueNames(RegistryRoot::LocalMachine, kMadeFolders);
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folders_.windows, error)) {
        const std::string name = entry.path().filename().string();
        if (name != "UNVNTSTP" && name != "VNTSETUP.lock" && name != "registry.ini") {
            return;
        }
    }
    for (const char* name : {"UNVNTSTP", "VNTSETUP.lock", "registry.ini"}) {
        unlink((folders_.windows + name).c_str());
    }
    rmdir(folders_.windows.c_str());
    // Deepest first, and only when empty.
    std::sort(made.begin(), made.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : made) {
        if (IsAbsolutePath(folder) && LexicallyNormal(folder).size() > 1) {
            rmdir(folder.c_str());
        }
    }
}

}  // namespace zephron::setup
