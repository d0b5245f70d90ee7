/*
 * Reads, checks for and deletes upload files by folder and name, and sweeps away old ones.
 * ReadUpload opens the path once without following links, then judges the opened descriptor, so
 * the file that was checked is the file that is read.
 */
#include "server_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace zephron::server {

UploadRead ReadUpload(const std::string& folder, const std::string& name, std::size_t maxBytes,
                      std::string& bytes) {
    bytes.clear();
    const std::string path = folder + "/" + name;
    // O_NONBLOCK: a FIFO left in the folder must not hold the script.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return UploadRead::Missing;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return UploadRead::Missing;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return UploadRead::TooLarge;
    }
    // One byte more than allowed tells a file that grew while it was read.
    bytes.resize(maxBytes + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A read error empties the output and reports the file as Missing.
        if (n < 0) {
            ::close(fd);
            bytes.clear();
            return UploadRead::Missing;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return got > maxBytes ? UploadRead::TooLarge : UploadRead::Ok;
}

// Any failure of unlink is ignored.
void RemoveUpload(const std::string& folder, const std::string& name) {
    ::unlink((folder + "/" + name).c_str());
}

bool UploadPresent(const std::string& folder, const std::string& name) {
    struct stat st {};
    return ::lstat((folder + "/" + name).c_str(), &st) == 0;
}

// A file is removed once its modification time is more than maxAgeSeconds behind now. With 3600, a
// file 3601 seconds old is removed and one 3600 seconds old stays.
int RemoveStaleUploads(const std::string& folder, int maxAgeSeconds) {
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    std::error_code ec;
    // An error opening or stepping through the folder ends the sweep quietly, and the count so far
    // is returned.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        const std::string path = it->path().string();
        // lstat: a link is judged as itself and removed as itself, never followed.
        if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
            now - st.st_mtime > maxAgeSeconds && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace zephron::server
