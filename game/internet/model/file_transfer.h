// Whole-file transfers to and from the game's one FTP server. Each call connects, moves one
// file and disconnects; nothing is kept between calls. The calls block.
//
// The contract every caller relies on:
//   - true means the program reached the server and logged in; whether the file itself moved
//     is found by the caller (a download: is the local file there and not empty?);
//   - a download never replaces or touches an existing local file, and leaves no partial file;
//   - a bounded download (FtpDownloadUpTo) that would pass its bound, or a transfer that runs
//     past the whole-transfer time, is cut and leaves no file;
//   - transfers are binary, in active mode;
//   - with no host configured, every call is false at once and nothing is sent anywhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/binary_io.h"

namespace zephron::internet {

class FileTransfer {
  public:
    virtual ~FileTransfer() = default;
    // `remotePath` is absolute on the server ("/zephron/pitfile/op.dat"); `localPath` a full
    // local path (UTF-8).
    virtual bool FtpDownload(const std::string& remotePath, const std::string& localPath) = 0;
    virtual bool FtpUpload(const std::string& remotePath, const std::string& localPath) = 0;
    // A download of at most `maxBytes`, the size its format allows. A transfer that can stop
    // the stream at the bound does so; this fallback removes a file that came out bigger.
    virtual bool FtpDownloadUpTo(const std::string& remotePath, const std::string& localPath,
                                 std::uint64_t maxBytes) {
        const bool existed = !core::nothingAt(localPath);
        const bool connected = FtpDownload(remotePath, localPath);
        std::error_code ec;
        const auto path = core::pathFromUtf8(localPath);
        if (!existed && std::filesystem::file_size(path, ec) > maxBytes && !ec)
            std::filesystem::remove(path, ec);
        return connected;
    }
};

}  // namespace zephron::internet
