#include "core/file_lock.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/binary_io.h"

#ifdef _WIN32
#ifndef NOMINMAX  // libstdc++ of mingw-w64 defines it already
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace zephron::core {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(10);

}  // namespace

std::string LockPathFor(const std::string& dataPath) {
    const std::filesystem::path data = pathFromUtf8(dataPath);
    // Example: "saves/slot1.dat" gives "saves/<kLockFolderName>/slot1.dat.lock", returned as
    // UTF-8.
    std::filesystem::path lock = data.parent_path() / kLockFolderName / data.filename();
    lock += ".lock";
    const std::u8string text = lock.u8string();
    return std::string(text.begin(), text.end());
}

bool MakeLockFolder(const std::string& lockPath) {
    const std::filesystem::path folder = pathFromUtf8(lockPath).parent_path();
    std::error_code ec;
    // The error is ignored, since an existing folder is fine. The check that follows fails when
    // the name is a file or a link instead of a real folder.
    std::filesystem::create_directory(folder, ec);
    if (std::filesystem::symlink_status(folder, ec).type() != std::filesystem::file_type::directory)
        return false;
#ifdef _WIN32
    const std::wstring wide = folder.wstring();
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) == 0)
        ::SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
#endif
    return true;
}

#ifndef _WIN32

DataFileLock::DataFileLock(const std::string& dataPath, int waitMilliseconds) {
    const std::string path = LockPathFor(dataPath);
    if (!MakeLockFolder(path))
        return;  // status_ stays Failed
    // Never through a link, never blocking on a FIFO; an existing file is kept as it is.
    const int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // Read-write is tried first. On EACCES it falls back to read-only, as flock needs no write
    // access.
    fd_ = ::open(path.c_str(), O_RDWR | flags, 0666);
    if (fd_ < 0 && errno == EACCES)
        fd_ = ::open(path.c_str(), O_RDONLY | flags, 0666);  // another user's lock file
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        status_ = LockStatus::Failed;
        return;
    }
    // With waitMilliseconds 0, the deadline is already reached after the first failed try, so
    // exactly one attempt is made.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            status_ = LockStatus::Locked;
            return;
        }
        // EINTR is retried like contention; any other error cannot be helped by waiting.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            status_ = LockStatus::Failed;
            return;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            status_ = LockStatus::Busy;
            return;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

DataFileLock::~DataFileLock() {
    if (fd_ >= 0)
        ::close(fd_);  // closing releases the lock
}

#else

DataFileLock::DataFileLock(const std::string& dataPath, int waitMilliseconds) {
    if (!MakeLockFolder(LockPathFor(dataPath)))
        return;
    // OPEN_ALWAYS creates the lock file or opens the existing one, and
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target.
    const std::wstring path = pathFromUtf8(LockPathFor(dataPath)).wstring();
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE || ::GetFileType(file) != FILE_TYPE_DISK) {
        // Guards a data file across processes with an exclusive lock on a separate lock file, kept
        // in a folder named kLockFolderName beside the data file. LockPathFor derives the lock
        // path and MakeLockFolder makes sure its folder exists, hidden on Windows. The
        // DataFileLock constructor opens the lock file, then retries a non-blocking exclusive lock
        // every kRetryPause until the wait runs out, recording Locked, Busy or Failed in status_.
        // The lock lasts as long as the object, because the destructor closes the descriptor or
        // handle.
        if (file != INVALID_HANDLE_VALUE)
            ::CloseHandle(file);
        status_ = LockStatus::Failed;
        return;
    }
    // The handle is kept before locking, so the destructor closes it after Busy or Failed as well.
    handle_ = file;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        OVERLAPPED at{};
        // Locks one byte at offset 0. ERROR_LOCK_VIOLATION means another holder, so the loop waits
        // and tries again.
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            status_ = LockStatus::Locked;
            return;
        }
        if (::GetLastError() != ERROR_LOCK_VIOLATION) {
            status_ = LockStatus::Failed;
            return;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            status_ = LockStatus::Busy;
            return;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

DataFileLock::~DataFileLock() {
    if (handle_ != nullptr)
        ::CloseHandle(static_cast<HANDLE>(handle_));  // closing releases the lock
}

#endif

}  // namespace zephron::core
