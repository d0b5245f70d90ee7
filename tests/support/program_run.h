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
// With `report` set to the file given to the program's --test-report (game/app/test_report.h):
// - `report_lines` prints how many lines the report has now (a mark for `await_report`).
// - `await_report SECONDS PATTERN [MARK]` waits for a report line after line MARK (default 0)
//   that matches the extended regular expression PATTERN, prints it, or fails.
// - `await_panel SECONDS N TEXT [MARK]`: waits until status bar panel N reads TEXT.
// - `await_shown SECONDS WINDOW [MARK]` / `await_hidden ...`: waits for the window with object
//   name WINDOW to be on the screen / to go.
// - `throw_ball` throws one ball in the focused main window and lets it pass: readies the
//   batter (Return), waits for the batter to be ready, pitches (Return). There is no swing: a
//   swing is timed, and on a busy machine a late one would ready the next ball instead.
// - `play_ball` throws one ball and waits for the score line to count it (the game takes keys
//   again then); not for the last ball, whose count ends the game.
// - `await_ready NAME [WINDOW]` waits until that control takes clicks (as `click`), prints X Y.
// - `await_file SECONDS FILE [TEXT]` waits for FILE (a path or a glob pattern) to exist (and,
//   given TEXT, for the file to hold it).
// - `click NAME [WINDOW]` clicks the control or menu entry with object name NAME (in the window
//   with object name WINDOW) where the report last placed it, once its window is on the screen
//   and it takes clicks; waits up to $click_wait seconds (default 60) for that, or fails.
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
report_lines() { wc -l <"$report" 2>/dev/null || echo 0; }
await_report() {
  local deadline=$((SECONDS + $1)) pattern=$2 from=$((${3:-0} + 1)) line
  while :; do
    line=$(tail -n +"$from" "$report" 2>/dev/null | grep -E -m1 -- "$pattern")
    if [ -n "$line" ]; then echo "$line"; return 0; fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
await_panel() { await_report "$1" "^panel	$2	$3\$" "${4:-0}" >/dev/null; }
await_shown() { await_report "$1" "^shown	$2	" "${3:-0}" >/dev/null; }
await_hidden() { await_report "$1" "^hidden	$2	" "${3:-0}" >/dev/null; }
# Prints "X Y" of control $1 (in window $2) when its window is up and it takes clicks.
control_place() {
  awk -F'\t' -v name="$1" -v window="${2:-}" '
    $1 == "shown" { up[$2] = 1 } $1 == "hidden" { up[$2] = 0 }
    $1 == "widget" && $4 == name && (window == "" || $2 == window) { at = $6 " " $7; ready = $8; in_window = $2 }
    END { if (at != "" && ready == 1 && up[in_window]) print at }' "$report" 2>/dev/null
}
throw_ball() {
  local mark
  mark=$(report_lines); xdotool key Return; await_panel 30 1 'いくぜっ！' "$mark" || return 1
  xdotool key Return
}
play_ball() {
  local mark
  mark=$(report_lines)
  throw_ball || return 1
  await_report 60 '^text	lblTokuten	残り' "$mark" >/dev/null
}
await_ready() {
  local deadline=$((SECONDS + ${click_wait:-60})) place
  while :; do
    place=$(control_place "$@")
    if [ -n "$place" ]; then echo "$place"; return 0; fi
    if [ "$SECONDS" -ge "$deadline" ]; then echo "no control $*" >&2; return 1; fi
    sleep 0.1
  done
}
click() {
  local place
  place=$(await_ready "$@") || return 1
  # shellcheck disable=SC2086
  xdotool mousemove --sync $place click 1
}
await_file() {
  local deadline=$((SECONDS + $1))
  until compgen -G "$2" >/dev/null && { [ -z "${3:-}" ] || grep -qF -- "$3" "$2" 2>/dev/null; }; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
)SH";

}  // namespace zephron::testing
