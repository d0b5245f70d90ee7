// Taking turns on a data file with other programs (another copy of the game with its own
// program folder, the tools) that share it: an advisory lock held around every
// read-modify-write, so that no program rewrites the file from a copy another has just replaced.
#pragma once

#include <string>

namespace zephron::core {

enum class LockStatus {
    Locked,  // ours until the lock is destroyed
    Busy,    // another program kept it longer than we wait
    Failed,  // the lock file cannot be made (read-only folder, a link or FIFO planted there)
};

// An exclusive lock on the data file `dataPath`, taken on a lock file named after it in the
// hidden folder ".zephron-locks" beside it, out of the player's sight (kept: removing it would
// let two programs lock two different files).
// Waits up to `waitMilliseconds` in short sleeps for another holder to finish.
class DataFileLock {
  public:
    explicit DataFileLock(const std::string& dataPath, int waitMilliseconds = 5000);
    ~DataFileLock();
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;

    bool locked() const { return status_ == LockStatus::Locked; }
    LockStatus status() const { return status_; }

  private:
    LockStatus status_ = LockStatus::Failed;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

constexpr const char* kLockFolderName = ".zephron-locks";
// The lock file of `dataPath`: FOLDER/.zephron-locks/NAME.lock.
std::string LockPathFor(const std::string& dataPath);
// Makes the folder of `lockPath` when it is missing (hidden on Windows); true when a real folder
// (not a link) is there.
bool MakeLockFolder(const std::string& lockPath);

}  // namespace zephron::core
