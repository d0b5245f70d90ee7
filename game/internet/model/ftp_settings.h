// Where the game's FTP server is: deployment settings, never built into the program.
//
// Read from "ftp.ini" in the program folder (lines "host=…", "port=…", "user=…",
// "password=…"; "#" starts a comment) and then from the environment, which wins:
// ZEPHRON_FTP_HOST, ZEPHRON_FTP_PORT, ZEPHRON_FTP_USER, ZEPHRON_FTP_PASSWORD.
#pragma once

#include <functional>
#include <string>

namespace zephron::internet {

constexpr const char* kFtpSettingsFile = "ftp.ini";

struct FtpEndpoint {
    std::string host;  // empty: not configured, nothing is ever sent
    int port = 21;
    std::string user = "anonymous";
    std::string password;
};

// Time-outs of a download: one second a step, five connection retries one second apart.
struct FtpTimeouts {
    int connectMs = 1000;
    int connectRetries = 5;
    int retryBackOffMs = 1000;
    int responseMs = 1000;  // control channel: each reply of the server
    int dataMs = 1000;      // data channel: a stall this long ends the transfer
    int totalMs = 20000;    // a whole transfer, however steadily the server streams
};

// Calls `f` with each "key=value" line of the settings file's text, trimmed; blank lines and
// "#" comments are skipped.
void ForEachSetting(const std::string& fileText,
                    const std::function<void(const std::string& key, const std::string& value)>& f);
// The text of "ftp.ini" in `programFolder` (empty when there is none).
std::string ReadDeploymentSettings(const std::string& programFolder);

// Reads the settings text of the file (may be empty) and the environment through `getenv`.
FtpEndpoint ParseFtpEndpoint(const std::string& fileText,
                             const std::function<const char*(const char*)>& getenv);
// The endpoint of this installation: the file in `programFolder` and the real environment.
FtpEndpoint FtpEndpointFor(const std::string& programFolder);

}  // namespace zephron::internet
