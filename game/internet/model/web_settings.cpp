/*
 * Works out where the game's web server is, builds page addresses under it, and checks an address
 * before a browser gets it. ParseWebBase takes the value of each "web" entry it is handed from the
 * file text, and then lets the environment variable replace that value. WebBaseFor gives it the
 * real file and std::getenv. WebAddress and IsWebAddress only work on strings.
 */
#include "internet/model/web_settings.h"

#include <algorithm>
#include <cstdlib>

#include "internet/model/ftp_settings.h"

namespace zephron::internet {

std::string ParseWebBase(const std::string& fileText, const std::function<const char*(const char*)>& getenv) {
    std::string base;
    ForEachSetting(fileText, [&base](const std::string& key, const std::string& value) {
        if (key == "web")
            base = value;
    });
    // A variable that is set but empty still wins, which leaves the base empty and the web not
    // configured.
    if (const char* value = getenv(kWebBaseVariable))
        base = value;
    return base;
}

std::string WebBaseFor(const std::string& programFolder) {
    return ParseWebBase(ReadDeploymentSettings(programFolder),
                        [](const char* name) { return std::getenv(name); });
}

std::string WebAddress(const std::string& base, const std::string& path) {
    if (base.empty())
        return {};
    const std::size_t baseEnd = base.find_last_not_of('/');
    const std::size_t pathStart = path.find_first_not_of('/');
    const std::string head = baseEnd == std::string::npos ? std::string() : base.substr(0, baseEnd + 1);
    const std::string tail = pathStart == std::string::npos ? std::string() : path.substr(pathStart);
    return head + "/" + tail;
}

bool IsWebAddress(const std::string& address) {
    std::string lower(address.size(), '\0');
    std::transform(address.begin(), address.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    const bool scheme = lower.starts_with("http://") || lower.starts_with("https://");
    const bool clean =
        std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    const std::size_t hostStart = address.find("//") + 2;
    return scheme && clean && address.size() > hostStart && address[hostStart] != '/';
}

}  // namespace zephron::internet
