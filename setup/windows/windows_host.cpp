/*
 * Implements the installer's Host on the Windows API: folders, files, shortcuts, file
 * associations, profile files, component registration and the restart offer. Paths stay UTF-8 and
 * are converted to UTF-16 at each call. The constructor starts COM for its thread and fills the
 * system folder table once, and Folders hands out copies of that table. File operations report
 * failures as FileResult, whose category comes from ErrorResult and whose text is the system's
 * message for the code. The single-instance mutex and COM are held until the host is destroyed.
 */
#include "setup/windows/windows_host.h"

// clang-format off
#include <windows.h>
#include <lzexpand.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <shellapi.h>
#include <knownfolders.h>
// clang-format on
// The host's methods share these names with the API's A/W macros.
#undef CopyFile
#undef WriteProfileString

#include <filesystem>
#include <system_error>

#include "setup/model/paths.h"
#include "setup/model/text_util.h"
#include "setup/windows/wide_text.h"

namespace zephron::setup {
namespace {

namespace fs = std::filesystem;

FileResult ErrorResult(DWORD error) {
    FileResult result;
    // Several codes share a category, for example both sharing and lock violations count as
    // SharingViolation; any code not listed is Other, and the system's text is kept in every case.
    result.error = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS      ? FileError::AlreadyExists
                   : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileError::NotFound
                   : error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
                       ? FileError::SharingViolation
                   : error == ERROR_DIR_NOT_EMPTY ? FileError::NotEmpty
                   : error == ERROR_ACCESS_DENIED ? FileError::AccessDenied
                                                  : FileError::Other;
    result.text = ErrorText(error);
    return result;
}

FileResult LastError() {
    return ErrorResult(GetLastError());
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::string folder;
    // KF_FLAG_CREATE makes a missing folder; on failure the folder stays empty, and the returned
    // memory is freed on both paths.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)) && path != nullptr) {
        folder = WithTrailingSeparator(Utf8(path));
    }
    CoTaskMemFree(path);
    return folder;
}

std::string FolderFrom(UINT (*query)(LPWSTR, UINT)) {
    wchar_t buffer[MAX_PATH + 1];
    const UINT length = query(buffer, MAX_PATH + 1);
    // These queries return the length without the terminator, a larger required size when the
    // buffer is too small, or 0 on failure; only 1 to MAX_PATH is taken, and anything else gives
    // an empty folder.
    return length > 0 && length <= MAX_PATH ? WithTrailingSeparator(Utf8(std::wstring(buffer, length)))
                                            : std::string();
}

std::int64_t UnixNanoseconds(const FILETIME& time) {
    // The two 32-bit halves form one 64-bit tick count; the constant rebases it and the factor 100
    // turns ticks into nanoseconds.
    const std::int64_t ticks = (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (ticks - 116444736000000000LL) * 100;  // 100-ns ticks since 1601
}

FILETIME FileTimeOf(std::int64_t nanoseconds) {
    // The inverse of UnixNanoseconds; the division drops anything finer than one 100-ns tick.
    const std::uint64_t ticks = static_cast<std::uint64_t>(nanoseconds / 100 + 116444736000000000LL);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> Attributes(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
        // Missing or inaccessible paths give no data, which callers read as unknown.
        return std::nullopt;
    }
    return data;
}

// Calls a component's exported entry (DllRegisterServer or DllUnregisterServer).
RegisterResult CallComponentEntry(const std::string& path, const char* entryName) {
    // LOAD_WITH_ALTERED_SEARCH_PATH makes the component's own folder the place its dependencies
    // are searched first.
    HMODULE library = LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        return RegisterResult::CannotLoad;
    }
    using Entry = HRESULT(STDAPICALLTYPE*)();
    const auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, entryName)));
    RegisterResult result = RegisterResult::NoEntry;
    if (entry != nullptr) {
        // Four outcomes: not loadable, no such export, an HRESULT failure, or registered; the
        // library is released after the call either way.
        result = FAILED(entry()) ? RegisterResult::Failed : RegisterResult::Registered;
    }
    FreeLibrary(library);
    return result;
}

// The default value of a key under HKEY_CLASSES_ROOT.
std::optional<std::string> ClassDefault(Registry& registry, const std::string& key) {
    // An empty value name reads the key's default value.
    return registry.ReadString(RegistryRoot::ClassesRoot, key, "");
}

}  // namespace

// comStarted_ is set only when CoInitializeEx succeeds, so the destructor calls CoUninitialize
// only to balance a successful start.
WindowsHost::WindowsHost() {
    // Shell links and components that register themselves need COM in this thread.
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    folders_.windows = FolderFrom(GetWindowsDirectoryW);
    folders_.system = FolderFrom(GetSystemDirectoryW);
    // GetTempPathW takes the size first, so a captureless lambda adapts it to FolderFrom's
    // function pointer.
    folders_.temporary = FolderFrom(
        [](LPWSTR buffer, UINT size) -> UINT { return static_cast<UINT>(GetTempPathW(size, buffer)); });
    // The Windows folder's first two characters plus a backslash: "C:\WINDOWS\" gives "C:\".
    folders_.bootRoot = folders_.windows.size() >= 2 ? folders_.windows.substr(0, 2) + "\\" : std::string();
    const std::string programFiles =
        registry_
            .ReadString(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                        "ProgramFilesDir")
            .value_or("");
    // The registry value is used only if it is non-empty, not just a backslash and an existing
    // folder; otherwise the folder is derived from the Windows folder's drive.
    if (!programFiles.empty() && programFiles != "\\" && FolderExists(programFiles)) {
        folders_.programFiles = WithTrailingSeparator(programFiles);
    } else if (folders_.windows.size() >= 2) {
        folders_.programFiles = folders_.windows.substr(0, 2) + "\\Program Files\\";
    }
    folders_.startMenu = KnownFolder(FOLDERID_StartMenu);
    folders_.programs = KnownFolder(FOLDERID_Programs);
    folders_.desktop = KnownFolder(FOLDERID_Desktop);
    folders_.startup = KnownFolder(FOLDERID_Startup);
    folders_.sendTo = KnownFolder(FOLDERID_SendTo);
    folders_.hasCommonFolders = true;
    folders_.commonStartMenu = KnownFolder(FOLDERID_CommonStartMenu);
    folders_.commonPrograms = KnownFolder(FOLDERID_CommonPrograms);
    folders_.commonDesktop = KnownFolder(FOLDERID_PublicDesktop);
    folders_.commonStartup = KnownFolder(FOLDERID_CommonStartup);
}

WindowsHost::~WindowsHost() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
    if (comStarted_) {
        CoUninitialize();
    }
}

bool WindowsHost::AcquireSingleInstance() {
    // Requested with initial ownership; the handle is kept even when another instance holds the
    // name, and the destructor closes it.
    mutex_ = CreateMutexW(nullptr, TRUE, L"VentrelSetupRunning");
    if (mutex_ == nullptr) {
        return true;  // no mutex to be had: run rather than refuse
    }
    // ERROR_ALREADY_EXISTS means another process created the mutex first, so this instance should
    // not run.
    return GetLastError() != ERROR_ALREADY_EXISTS;
}

SystemFolders WindowsHost::Folders() {
    return folders_;
}

std::string WindowsHost::DriveRoot(const std::string& path) {
    // No check for a drive letter: "D:\Apps" gives "D:\", and anything shorter than two characters
    // gives "\".
    return path.size() >= 2 ? path.substr(0, 2) + "\\" : std::string("\\");
}

bool WindowsHost::FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    // A missing path and a folder are both "no file"; FolderExists below is the mirror test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WindowsHost::FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::uint64_t> WindowsHost::FileSize(const std::string& path) {
    const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = Attributes(path);
    // Folders give no size, so a size always refers to a file.
    if (!data || (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return (static_cast<std::uint64_t>(data->nFileSizeHigh) << 32) | data->nFileSizeLow;
}

std::optional<std::int64_t> WindowsHost::ModificationTime(const std::string& path) {
    const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = Attributes(path);
    if (!data) {
        return std::nullopt;
    }
    return UnixNanoseconds(data->ftLastWriteTime);
}

void WindowsHost::SetModificationTime(const std::string& path, std::int64_t time) {
    // FILE_FLAG_BACKUP_SEMANTICS lets folders be opened too; any failure leaves the time unchanged
    // without a report.
    HANDLE file = CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const FILETIME written = FileTimeOf(time);
    // Only the last-write time is set; the creation and access times are passed as null and kept.
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
}

std::optional<std::uint64_t> WindowsHost::FreeSpace(const std::string& folder) {
    // The folder may not exist yet: ask about the nearest one that does.
    std::string probe = LexicallyNormal(folder);
    // Each pass strips a trailing separator and moves to the parent folder, until an existing
    // folder is found or no parent remains.
    while (!probe.empty() && !FolderExists(probe)) {
        const std::string parent =
            FolderPart(IsSeparator(probe.back()) ? probe.substr(0, probe.size() - 1) : probe);
        probe = parent.empty() ? std::string() : WithTrailingSeparator(parent);
    }
    if (probe.empty()) {
        // With no existing ancestor, the drive root of the original path is asked.
        probe = DriveRoot(folder);
    }
    ULARGE_INTEGER available{};
    // The first output is the space available to the calling user, which can be less than the
    // disk's total free space.
    if (!GetDiskFreeSpaceExW(Wide(probe).c_str(), &available, nullptr, nullptr)) {
        return std::nullopt;
    }
    return available.QuadPart;
}

FileResult WindowsHost::CreateFolder(const std::string& path) {
    // Only the last level is made; an existing folder fails as AlreadyExists through ErrorResult.
    if (!CreateDirectoryW(Wide(path).c_str(), nullptr)) {
        return LastError();
    }
    return {};
}

FileResult WindowsHost::CreateFolders(const std::string& path) {
    const int status = SHCreateDirectoryExW(nullptr, Wide(LexicallyNormal(path)).c_str(), nullptr);
    // Intermediate folders are made as needed, and an existing name counts as success here.
    if (status != ERROR_SUCCESS && status != ERROR_ALREADY_EXISTS && status != ERROR_FILE_EXISTS) {
        return ErrorResult(static_cast<DWORD>(status));
    }
    // An existing file with the folder's name passes the check above, so the folder is tested
    // directly and reported as Other.
    if (!FolderExists(path)) {
        return ErrorResult(ERROR_DIRECTORY);
    }
    return {};
}

FileResult WindowsHost::CreatePrivateFolder(const std::string& path) {
    // The temporary folder is the user's own: a folder made in it inherits that.
    return CreateFolder(path);
}

FileResult WindowsHost::CopyFile(const std::string& source, const std::string& destination) {
    const std::wstring target = Wide(destination);
    // A read-only destination is replaced all the same, as the overwrite rules decided.
    const DWORD existing = GetFileAttributesW(target.c_str());
    // The read-only flag is cleared first, because CopyFileW fails on a read-only destination;
    // FALSE allows it to overwrite.
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(target.c_str(), existing & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    // CopyFile keeps the source's modification time, as the "newer file" rule needs.
    if (!CopyFileW(Wide(source).c_str(), target.c_str(), FALSE)) {
        return LastError();
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // The source's read-only flag comes along with the copy and is cleared, so later runs can
    // replace or remove the file.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(target.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    return {};
}

FileResult WindowsHost::RemoveFile(const std::string& path) {
    if (!DeleteFileW(Wide(path).c_str())) {
        return LastError();
    }
    return {};
}

FileResult WindowsHost::RemoveFolderTree(const std::string& path) {
    std::error_code error;
    // A missing path is no error; the error code's value is read as a Win32 code for the category
    // and text.
    fs::remove_all(fs::path(Wide(path)), error);
    if (error) {
        return ErrorResult(static_cast<DWORD>(error.value()));
    }
    return {};
}

Expansion WindowsHost::ExpandCompressed(const std::string& source, const std::string& destination) {
    Expansion expansion;
    std::wstring sourceName = Wide(source);
    std::wstring destinationName = Wide(destination);
    OFSTRUCT sourceInfo{};
    OFSTRUCT destinationInfo{};
    // The LZ functions return negative codes on failure; each code is put into the error text.
    const INT in = LZOpenFileW(sourceName.data(), &sourceInfo, OF_READ | OF_SHARE_DENY_WRITE);
    if (in < 0) {
        expansion.errorText = "圧縮ファイルを開けませんでした．(" + std::to_string(in) + ")";
        return expansion;
    }
    const INT out = LZOpenFileW(destinationName.data(), &destinationInfo, OF_CREATE | OF_WRITE);
    if (out < 0) {
        LZClose(in);
        expansion.errorText = "展開先のファイルを作れませんでした．(" + std::to_string(out) + ")";
        return expansion;
    }
    // Both handles are closed before the result is checked, and a failed expansion deletes the
    // partial destination.
    const LONG copied = LZCopy(in, out);
    LZClose(in);
    LZClose(out);
    if (copied < 0) {
        DeleteFileW(destinationName.c_str());
        expansion.errorText = "圧縮ファイルの展開に失敗しました．(" + std::to_string(copied) + ")";
        return expansion;
    }
    // The name the compressed file records for itself (its last character, say "L" of ".DLL").
    wchar_t expanded[MAX_PATH + 1] = {};
    // GetExpandedNameW returns 1 on success; otherwise the source's own name is recorded.
    if (GetExpandedNameW(sourceName.data(), expanded) == 1) {
        expansion.recordedName = FileNamePart(Utf8(expanded));
    } else {
        expansion.recordedName = FileNamePart(source);
    }
    // ok is set only after every step has succeeded; each early return leaves it unset with an
    // error text.
    expansion.ok = true;
    return expansion;
}

RegisterResult WindowsHost::RegisterComponent(const std::string& path) {
    return CallComponentEntry(path, "DllRegisterServer");
}

bool WindowsHost::ReplaceAtRestart(const std::string& source, const std::string& destination) {
    // The move is only recorded for the next restart; true means it was recorded, not that the
    // file has been replaced.
    return MoveFileExW(Wide(source).c_str(), Wide(destination).c_str(),
                       MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != 0;
}

bool WindowsHost::OpenWithShell(const std::string& program, const std::string& parameters) {
    const std::wstring file = Wide(program);
    const std::wstring arguments = Wide(parameters);
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", file.c_str(), arguments.empty() ? nullptr : arguments.c_str(),
                      nullptr, SW_SHOWNORMAL);
    // ShellExecuteW returns a value above 32 on success and an error code at or below 32
    // otherwise.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

bool WindowsHost::OfferRestart() {
    // The shell's restart dialog (exported by number only); it restarts the system itself when
    // the user agrees.
    HMODULE shell = GetModuleHandleW(L"shell32.dll");
    // A module that is already loaded is reused; one loaded here is not released.
    if (shell == nullptr) {
        shell = LoadLibraryW(L"shell32.dll");
    }
    using RestartDialogFunction = int(WINAPI*)(HWND, LPCWSTR, DWORD);
    const auto restart = reinterpret_cast<RestartDialogFunction>(
        reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEA(59))));
    // True only when the dialog can be found and answers IDYES.
    return restart != nullptr && restart(nullptr, nullptr, EWX_REBOOT) == IDYES;
}

std::string WindowsHost::ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // GetModuleFileNameW truncates to the buffer and returns its size: a 300-character path
        // first gives 260, the buffer grows to 520, and the second call returns 300.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

Registry& WindowsHost::SystemRegistry() {
    return registry_;
}

std::string WindowsHost::MakeShortcut(const ShortcutRequest& request) {
    std::string path = request.path;
    // ".lnk" is added only when the name contains it nowhere, in any case.
    if (!ContainsNoCase(path, ".lnk")) {
        path += ".lnk";
    }
    // The folder is made first; its result is ignored, so a failure shows only in the missing file
    // below.
    CreateFolders(FolderPart(path));
    // Both branches ignore failures; the file check after them decides the path that is returned.
    if (EndsWithNoCase(request.target, ".lnk")) {
        // A shortcut to a shortcut is a copy of it.
        CopyFileW(Wide(request.target).c_str(), Wide(path).c_str(), FALSE);
    } else {
        IShellLinkW* link = nullptr;
        // CoCreateInstance relies on the COM start in the constructor.
        if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                       reinterpret_cast<void**>(&link)))) {
            link->SetPath(Wide(request.target).c_str());
            link->SetWorkingDirectory(Wide(request.workingFolder).c_str());
            if (!request.arguments.empty()) {
                link->SetArguments(Wide(request.arguments).c_str());
            }
            IPersistFile* file = nullptr;
            if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
                file->Save(Wide(path).c_str(), TRUE);
                file->Release();
            }
            link->Release();
        }
    }
    // When no .lnk file was written, the path is changed to ".pif"; with no dot at all, the whole
    // name is kept and ".pif" appended.
    if (!FileExists(path)) {
        // The shell keeps links to old-style programs as ".pif" files.
        const std::size_t dot = path.find_last_of('.');
        path = path.substr(0, dot) + ".pif";
    }
    return path;
}

std::string WindowsHost::CurrentAssociation(const FileAssociation& association) {
    // The default value of the ".ext" key, or an empty string when it is absent.
    return ClassDefault(registry_, "." + association.extension).value_or("");
}

bool WindowsHost::Associate(const FileAssociation& association) {
    // For "txt", ".txt" points to "txt_auto_file", which holds the description, a DefaultIcon of
    // "program,index" and the verb's command.
    const std::string type = association.extension + "_auto_file";
    bool ok = registry_.WriteString(RegistryRoot::ClassesRoot, "." + association.extension, "", type);
    ok &= registry_.WriteString(RegistryRoot::ClassesRoot, type, "", association.description);
    ok &= registry_.WriteString(RegistryRoot::ClassesRoot, type + "\\DefaultIcon", "",
                                association.program + "," + association.iconIndex);
    // &= lets all four writes be tried and makes the result false if any of them failed.
    ok &=
        registry_.WriteString(RegistryRoot::ClassesRoot, type + "\\shell\\" + association.verb + "\\command",
                              "", association.commandLine);
    // Explorer reads the new association at once rather than at the next logon.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    // Explorer is notified of the change before the write result is returned.
    return ok;
}

void WindowsHost::RestoreAssociation(const std::string& extension, const std::string& previous) {
    const std::string key = "." + extension;
    // The previous value is written back only if it is non-empty and the key still exists;
    // otherwise the ".ext" key is deleted.
    if (!previous.empty() && registry_.KeyExists(RegistryRoot::ClassesRoot, key)) {
        registry_.WriteString(RegistryRoot::ClassesRoot, key, "", previous);
    } else {
        registry_.DeleteKey(RegistryRoot::ClassesRoot, key);
    }
    // The type key is deleted unless the previous association was that same name (compared
    // case-insensitively).
    if (!EqualsNoCase(previous, extension + "_auto_file")) {
        registry_.DeleteKey(RegistryRoot::ClassesRoot, extension + "_auto_file");
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void WindowsHost::AddUninstallEntry(const std::string&, const std::string&, const std::string&,
                                    const std::string&) {
    // The registry values the install run wrote are the entry of the system's list.
}

void WindowsHost::RemoveUninstallEntry(const std::string&) {
    // The install run's registry key was the entry; it is gone with it.
}

FileResult WindowsHost::DeleteFiles(const std::string& pattern) {
    const std::string name = FileNamePart(pattern);
    // A name without * or ? is one file, and its error is reported.
    if (name.find_first_of("*?") == std::string::npos) {
        return RemoveFile(pattern);
    }
    const std::string folder = WithTrailingSeparator(FolderPart(pattern));
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(Wide(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // With wildcards, no match is success, and failures on single files are ignored.
        return {};
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            // cFileName is a bare name, so it is joined with the pattern's folder; matching
            // folders are skipped.
            DeleteFileW(Wide(folder + Utf8(found.cFileName)).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return {};
}

FileResult WindowsHost::RemoveFolder(const std::string& path) {
    // Only an empty folder is removed; otherwise the error maps to NotEmpty or another category.
    if (!RemoveDirectoryW(Wide(path).c_str())) {
        return LastError();
    }
    return {};
}

void WindowsHost::UnregisterComponent(const std::string& path) {
    // The entry's result is discarded: unregistering reports nothing.
    CallComponentEntry(path, "DllUnregisterServer");
}

void WindowsHost::SetCurrentFolder(const std::string& path) {
    // A failure leaves the current folder as it was, without a report.
    SetCurrentDirectoryW(Wide(path).c_str());
}

void WindowsHost::TidyUp() {
    // The uninstaller stays in the Windows folder for the installs that remain.
}

bool WindowsHost::WriteProfileString(const std::string& file, const std::string& section,
                                     const std::string& key, const std::string& value) {
    // The cache is flushed after the write, so the next reader sees the value.
    const bool written = WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(),
                                                    Wide(value).c_str(), Wide(file).c_str()) != 0;
    // The profile functions keep a cache: flushed, so that the next reader sees the value.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(file).c_str());
    // The flush call's result is not part of the returned success.
    return written;
}

void WindowsHost::RemoveProfileSection(const std::string& file, const std::string& section) {
    const std::wstring path = Wide(file);
    // A null key deletes the whole section; the next call flushes the cache, so the names read
    // below are current.
    WritePrivateProfileStringW(Wide(section).c_str(), nullptr, nullptr, path.c_str());
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
    wchar_t names[4];
    // The four-character buffer only needs to show whether any section name is left; zero means
    // none, and the empty file is deleted.
    if (FileExists(file) && GetPrivateProfileSectionNamesW(names, 4, path.c_str()) == 0) {
        DeleteFileW(path.c_str());
    }
}

}  // namespace zephron::setup
