// FileTransfer on libcurl: FTP in active mode, binary, with the download time-outs and retries.
#pragma once

#include "internet/model/file_transfer.h"
#include "internet/model/ftp_settings.h"

namespace zephron::internet {

class CurlFileTransfer final : public FileTransfer {
  public:
    explicit CurlFileTransfer(FtpEndpoint endpoint, FtpTimeouts timeouts = {});

    bool FtpDownload(const std::string& remotePath, const std::string& localPath) override;
    bool FtpUpload(const std::string& remotePath, const std::string& localPath) override;
    bool FtpDownloadUpTo(const std::string& remotePath, const std::string& localPath,
                         std::uint64_t maxBytes) override;

    // "ftp://host:port/%2F…": the absolute remote path, each part escaped.
    std::string urlFor(const std::string& remotePath) const;

  private:
    enum class Attempt { Connected, Unreachable, Refused };
    Attempt downloadOnce(const std::string& remotePath, const std::string& localPath, std::uint64_t maxBytes);

    FtpEndpoint endpoint_;
    FtpTimeouts timeouts_;
};

}  // namespace zephron::internet
