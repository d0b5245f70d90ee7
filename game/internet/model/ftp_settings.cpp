/*
 * Works out the FTP endpoint: FtpEndpointFor reads the settings text, ParseFtpEndpoint passes each
 * of its lines through ForEachSetting into apply, then applies each set environment variable on
 * top, so the last setting of a key wins.
 */
#include "internet/model/ftp_settings.h"

#include <cstdlib>
#include <sstream>

#include "core/binary_io.h"
#include "core/program_folder.h"

namespace zephron::internet {
namespace {

std::string trim(const std::string& s) {
    // CR counts as a blank so that the lines of a CRLF file, split by getline at LF, lose it.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Keys match case-sensitively and unknown ones are ignored; only the port is checked.
void apply(FtpEndpoint& e, const std::string& key, const std::string& value) {
    if (key == "host") {
        e.host = value;
    } else if (key == "port") {
        try {
            std::size_t used = 0;
            const int port = std::stoi(value, &used);
            // used == size rejects "21x"; "abc" or "" makes stoi throw; either way the earlier
            // port stays.
            if (used == value.size() && port > 0 && port < 65536)
                e.port = port;
        } catch (const std::exception&) {
            // A port that is not a number keeps the default.
        }
    } else if (key == "user") {
        e.user = value;
    } else if (key == "password") {
        e.password = value;
    }
}

}  // namespace

void ForEachSetting(const std::string& fileText,
                    const std::function<void(const std::string& key, const std::string& value)>& f) {
    std::istringstream in(fileText);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // Split at the first '=': "password=a=b" gives the value "a=b"; a line with no '=' is
        // dropped.
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            f(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
}

std::string ReadDeploymentSettings(const std::string& programFolder) {
    core::Bytes bytes;
    if (!core::readFile(core::ProgramFile(programFolder, kFtpSettingsFile), bytes))
        return {};
    return {bytes.begin(), bytes.end()};
}

FtpEndpoint ParseFtpEndpoint(const std::string& fileText,
                             const std::function<const char*(const char*)>& getenv) {
    FtpEndpoint e;
    ForEachSetting(fileText,
                   [&e](const std::string& key, const std::string& value) { apply(e, key, value); });
    for (const auto& [variable, key] :
         {std::pair{"ZEPHRON_FTP_HOST", "host"}, std::pair{"ZEPHRON_FTP_PORT", "port"},
          std::pair{"ZEPHRON_FTP_USER", "user"}, std::pair{"ZEPHRON_FTP_PASSWORD", "password"}}) {
        // A variable that is set but empty still applies: an empty ZEPHRON_FTP_HOST clears the
        // host from the file.
        if (const char* value = getenv(variable))
            apply(e, key, value);
    }
    return e;
}

FtpEndpoint FtpEndpointFor(const std::string& programFolder) {
    return ParseFtpEndpoint(ReadDeploymentSettings(programFolder),
                            [](const char* name) { return std::getenv(name); });
}

}  // namespace zephron::internet
