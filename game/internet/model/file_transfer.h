// Whole-file transfers to and from the game's one FTP server. Each call connects, moves one
// file and disconnects; nothing is kept between calls. The calls block.
//
// The contract every caller relies on:
//   - true means the program reached the server and logged in; whether the file itself moved
//     is found by the caller (a download: is the local file there and not empty?);
//   - a download never replaces or touches an existing local file, and leaves no partial file;
//   - transfers are binary, in active mode;
//   - with no host configured, every call is false at once and nothing is sent anywhere.
#pragma once

#include <string>

namespace zephron::internet {

class FileTransfer {
  public:
    virtual ~FileTransfer() = default;
    // `remotePath` is absolute on the server ("/zephron/pitfile/op.dat"); `localPath` a full
    // local path (UTF-8).
    virtual bool FtpDownload(const std::string& remotePath, const std::string& localPath) = 0;
    virtual bool FtpUpload(const std::string& remotePath, const std::string& localPath) = 0;
};

}  // namespace zephron::internet
