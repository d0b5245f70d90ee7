// Character checks of what a player's game sends: query values and summary fields are ASCII
// where the server builds names and numbers from them.
#pragma once

#include <string_view>

namespace zephron::server {

inline bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Not empty, and only the digits 0-9.
inline bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace zephron::server
