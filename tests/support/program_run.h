// Helpers of the tests that run the real program: tools on the path, files it leaves, and the
// shell functions its scripts share.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zephron::testing {

inline bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string readTextFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Put before a script's own text; the scripts are run with `bash`.
// - `window_shown OPTIONS...`: whether `xdotool search OPTIONS` finds a visible window now.
// - `await_window SECONDS OPTIONS...` prints the first one it finds within SECONDS, or fails.
//   xdotool ends on an X error when a window it is reading closes (a dialog going away, say):
//   that search is tried again rather than taken for "no such window".
inline constexpr const char* kWindowSearch = R"SH(#!/bin/bash
window_shown() { [ -n "$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1)" ]; }
await_window() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds)) id
  while :; do
    id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
)SH";

}  // namespace zephron::testing
