// Reading and saving whole data files safely, on POSIX systems and on Windows.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/binary_io.h"

#ifdef _WIN32
#ifndef NOMINMAX  // libstdc++ of mingw-w64 defines it already
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>
#endif

namespace zephron::core {
namespace {

// Temporaries are named "<target>.<16 hex digits>.ztmp" in the target's own folder, so
// IsOwnTemporaryName can pick out exactly these names, and the final rename never leaves the
// folder.
constexpr std::string_view kTemporarySuffix = ".ztmp";
constexpr std::size_t kTemporaryTagLength = 16;  // hex digits between the target name and the suffix
constexpr int kStaleTemporarySeconds = 600;      // a save takes milliseconds; ten minutes is a dead one

// A tag no other program (nor another save of ours) picks at the same moment.
std::string uniqueTag() {
    // Each call bumps the counter, so two calls in the same clock tick within one process still
    // differ. The seed, drawn once from random_device, keeps processes started at the same moment
    // apart.
    static std::atomic<std::uint64_t> counter{0};
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t v = seed ^ (now * 0x9E3779B97F4A7C15ull) ^ (++counter * 0xBF58476D1CE4E5B9ull);
    std::string tag(kTemporaryTagLength, '0');
    // The low nibble comes first, so a v ending in 0x2A gives a tag starting "a2". Sixteen nibbles
    // use all 64 bits, so the tag is always kTemporaryTagLength lowercase hex digits, which is
    // what IsOwnTemporaryName checks for.
    for (std::size_t i = 0; i < kTemporaryTagLength; ++i, v >>= 4)
        tag[i] = "0123456789abcdef"[v & 0xF];
    return tag;
}

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    // The tag is appended to the whole file name rather than replacing its extension, so
    // "save.dat" gets "save.dat.<tag>.ztmp" beside it.
    auto name = target.filename();
    name += "." + uniqueTag() + std::string(kTemporarySuffix);
    return target.parent_path() / name;
}

}  // namespace

// Ok gives an empty text. Unreadable, and any value outside the listed cases, falls through to the
// message after the switch.
std::string ReadStatusText(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok:
            return "";
        case ReadStatus::Missing:
            return "ファイルがありません";
        case ReadStatus::NotRegular:
            return "通常のファイルではありません";
        case ReadStatus::TooLarge:
            return "ファイルが大きすぎます";
        case ReadStatus::WrongKind:
            return "ファイルの種類が違います";
        case ReadStatus::Unreadable:
            break;
    }
    return "ファイルを読み込めません";
}

bool readFile(const std::string& path, Bytes& out, std::size_t maxBytes) {
    // Any status but Ok, Missing and TooLarge included, becomes false, and out is left empty.
    return readDataFile(path, out, maxBytes) == ReadStatus::Ok;
}

bool IsOwnTemporaryName(std::string_view name, std::string_view target) {
    // For target "a.sav" this expects 5+1+16+5 = 27 characters. "a.sav.0123456789abcdef.ztmp"
    // passes, while uppercase hex, a shorter tag or another target's name is rejected.
    const std::size_t expected = target.size() + 1 + kTemporaryTagLength + kTemporarySuffix.size();
    if (name.size() != expected || !name.starts_with(target) || name[target.size()] != '.' ||
        !name.ends_with(kTemporarySuffix))
        return false;
    for (char c : name.substr(target.size() + 1, kTemporaryTagLength)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

#ifndef _WIN32

namespace {

// Checks are made with fstat on the opened descriptor, so they apply to the very file that is
// read, not to a path that might change in between. With prefixOnly, a larger file is not an error
// and only its first maxBytes come back.
ReadStatus readRegularFile(const std::string& path, Bytes& out, std::size_t maxBytes, bool prefixOnly) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
    struct stat info {};
    ReadStatus status = ReadStatus::Ok;
    if (::fstat(fd, &info) != 0)
        status = ReadStatus::Unreadable;
    else if (!S_ISREG(info.st_mode))
        status = ReadStatus::NotRegular;
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes && !prefixOnly)
        status = ReadStatus::TooLarge;
    if (status == ReadStatus::Ok) {
        // The fstat size is only a starting bound; the loop trims out to what was really read if
        // the file shrinks.
        out.resize(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
        std::size_t got = 0;
        while (got < out.size()) {
            // A read may return fewer bytes than asked, so the loop continues from got until out
            // is full or end of file is reached.
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                status = ReadStatus::Unreadable;
                break;
            }
            if (n == 0)
                break;  // shortened while we read: what is there is the file
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
        // Grown while we read beyond the bound: a later read would see it too large.
        char extra = 0;
        // Example: maxBytes 100 and a file grown to 150. got is 100, the one-byte probe succeeds,
        // and the status becomes TooLarge. prefixOnly skips the probe, since a cut-off prefix is
        // the point there.
        if (status == ReadStatus::Ok && !prefixOnly && got == maxBytes && ::read(fd, &extra, 1) > 0)
            status = ReadStatus::TooLarge;
    }
    ::close(fd);
    if (status != ReadStatus::Ok)
        out.clear();
    return status;
}

}  // namespace

bool fileExists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts, while a folder, FIFO or device does
    // not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

bool writeAll(int fd, const Bytes& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write returning 0 counts as failure, so the loop cannot spin without progress.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    // An empty parent path means the target sits in the current folder.
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: the rename survives a power cut
        ::close(fd);
    }
}

}  // namespace

// Scans the target's folder, removing entries that IsOwnTemporaryName accepts, that are regular
// files of the effective user and that are at least maxAgeSeconds old. Returns how many were
// removed; a folder that cannot be opened gives 0.
int RemoveStaleTemporaries(const std::string& path, int maxAgeSeconds) {
    const std::filesystem::path target = pathFromUtf8(path);
    const std::string folder =
        target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    const std::string name = target.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsOwnTemporaryName(entry->d_name, name))
            continue;
        const std::string full = (std::filesystem::path(folder) / entry->d_name).string();
        struct stat info {};
        // Only plain files of this user: someone else's file (or link) in a shared folder stays.
        if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        // With maxAgeSeconds 600, a file modified 599 seconds ago stays and one modified 600
        // seconds ago is removed.
        if (now - info.st_mtime < maxAgeSeconds)
            continue;  // perhaps another program saving right now
        if (::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Writes to a fresh temporary beside the target, fsyncs it, then renames it over the target, so a
// reader sees either the whole old file or the whole new one. A link at the target is accepted,
// and rename replaces the link itself. Every failure returns false, leaving the target as it was.
bool writeFileAtomically(const std::string& path, const Bytes& data) {
    const std::filesystem::path target = pathFromUtf8(path);
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
        return false;  // a folder, FIFO or device is not ours to replace
    // Clears leftovers of interrupted saves before another temporary is added to the folder.
    RemoveStaleTemporaries(path, kStaleTemporarySeconds);
    std::filesystem::path temp;
    int fd = -1;
    // O_EXCL with O_NOFOLLOW refuses any name already present, a link included. An EEXIST
    // collision draws a new tag, up to eight tries; any other error ends the save at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = temporaryBeside(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // Without fsync before the rename, a power cut could leave the target name on an empty or
    // partial file. The close result is checked too, since close can report a failed write.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

#else  // Windows

namespace {

// Copies the char8_t text byte by byte, so the std::string holds UTF-8 whatever the system code
// page.
std::string toUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

ReadStatus readRegularFile(const std::string& path, Bytes& out, std::size_t maxBytes, bool prefixOnly) {
    out.clear();
    const std::wstring wide = pathFromUtf8(path).wstring();
    HANDLE file =
        ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return ReadStatus::Missing;
        // A folder cannot be opened as a file (access denied): it is named as what it is.
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return ReadStatus::NotRegular;
        return ReadStatus::Unreadable;
    }
    ReadStatus status = ReadStatus::Ok;
    LARGE_INTEGER size{};
    // A pipe, console or other non-disk handle is reported as NotRegular.
    if (::GetFileType(file) != FILE_TYPE_DISK)
        status = ReadStatus::NotRegular;
    else if (!::GetFileSizeEx(file, &size))
        status = ReadStatus::Unreadable;
    else if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes && !prefixOnly)
        status = ReadStatus::TooLarge;
    if (status == ReadStatus::Ok) {
        out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size.QuadPart, maxBytes)));
        DWORD got = 0;
        // A single ReadFile fills out. Its byte count sets the final size, and an empty file skips
        // the call.
        if (!out.empty() && !::ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &got, nullptr))
            status = ReadStatus::Unreadable;
        out.resize(got);
    }
    ::CloseHandle(file);
    if (status != ReadStatus::Ok)
        out.clear();
    return status;
}

}  // namespace

bool fileExists(const std::string& path) {
    std::error_code ec;
    // With the error_code overload, any error yields false instead of an exception.
    return std::filesystem::is_regular_file(pathFromUtf8(path), ec);
}

// Follows the POSIX rules except for the owner check. An error opening the folder leaves the loop
// with nothing to visit, and an entry whose time cannot be read is kept.
int RemoveStaleTemporaries(const std::string& path, int maxAgeSeconds) {
    const std::filesystem::path target = pathFromUtf8(path);
    const std::string name = toUtf8(target.filename());
    std::error_code ec;
    int removed = 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        if (!IsOwnTemporaryName(toUtf8(entry.path().filename()), name) || !entry.is_regular_file(ec))
            continue;
        const auto written = entry.last_write_time(ec);
        if (ec || now - written < std::chrono::seconds(maxAgeSeconds))
            continue;
        if (std::filesystem::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

bool writeFileAtomically(const std::string& path, const Bytes& data) {
    const std::filesystem::path target = pathFromUtf8(path);
    std::error_code ec;
    // A folder, pipe or device at the target is refused; a missing target, a regular file or a
    // link may be replaced.
    const auto kind = std::filesystem::symlink_status(target, ec).type();
    if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular &&
        kind != std::filesystem::file_type::symlink)
        return false;
    RemoveStaleTemporaries(path, kStaleTemporarySeconds);
    std::filesystem::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    // ERROR_FILE_EXISTS draws a new tag, up to eight tries; any other error ends the save.
    for (int attempt = 0; attempt < 8 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = temporaryBeside(target);
        // CREATE_NEW fails on anything already there, a link included.
        file = ::CreateFileW(temp.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD wrote = 0;
    // Empty data skips WriteFile. wrote must equal the full size, and FlushFileBuffers plays the
    // role of fsync before the move.
    const bool written =
        (data.empty() || (::WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &wrote, nullptr) &&
                          wrote == data.size())) &&
        ::FlushFileBuffers(file);
    ::CloseHandle(file);
    // MOVEFILE_WRITE_THROUGH makes the move return only once it is on disk, and the temporary is
    // deleted if the write or the move failed.
    if (!written || !::MoveFileExW(temp.wstring().c_str(), target.wstring().c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temp.wstring().c_str());
        return false;
    }
    return true;
}

#endif

bool nothingAt(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as something there, and a
    // path that cannot be examined gives false.
    return std::filesystem::symlink_status(pathFromUtf8(path), ec).type() ==
           std::filesystem::file_type::not_found;
}

ReadStatus readDataFile(const std::string& path, Bytes& out, std::size_t maxBytes) {
    // Refuses a file larger than maxBytes with TooLarge.
    return readRegularFile(path, out, maxBytes, false);
}

ReadStatus readDataFilePrefix(const std::string& path, Bytes& out, std::size_t maxBytes) {
    // Returns at most the first maxBytes of any size of file.
    return readRegularFile(path, out, maxBytes, true);
}

}  // namespace zephron::core
