// Where the game's web server is: a deployment setting beside the FTP ones.
//
// A line "web=http://host:port/" in "ftp.ini" in the program folder; the environment variable
// ZEPHRON_WEB_BASE, when set, wins. Empty means not configured: no page is ever opened.
#pragma once

#include <functional>
#include <string>

namespace zephron::internet {

constexpr const char* kWebBaseVariable = "ZEPHRON_WEB_BASE";

std::string ParseWebBase(const std::string& fileText, const std::function<const char*(const char*)>& getenv);
// The web base of this installation: the file in `programFolder` and the real environment.
std::string WebBaseFor(const std::string& programFolder);

// `base` followed by `path` with exactly one "/" between them; empty when `base` is empty.
std::string WebAddress(const std::string& base, const std::string& path);

// Only these are handed to the browser: an address that starts with http:// or https:// and
// carries no blanks or control characters.
bool IsWebAddress(const std::string& address);

}  // namespace zephron::internet
