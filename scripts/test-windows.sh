#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: test-windows.sh WINDOWS_BUILD LINUX_BUILD JOBS
# The Linux build gives the programs whose files the Windows ones must match byte for byte.
# Each run has a Wine prefix of its own, removed afterwards, so nothing of an earlier run (the
# registry, the Start menu, installed files) can make a test pass.
set -euo pipefail
windows_build=$1
linux_build=$2
jobs=${3:-2}

# The Linux programs of the comparison.
cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$linux_build" -j "$jobs" --target zpsim zpcheck zprank zppennant file_formats_probe
cmake -S . -B "$windows_build" -DZEPHRON_LINUX_BUILD="$(cd "$linux_build" && pwd)" >/dev/null

prefix=$(mktemp -d /tmp/zephron-wine.XXXXXX)
export WINEPREFIX=$prefix
export WINEARCH=win64
# No Wine messages, no offer to install Mono or Gecko, no window of its own.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT

# The game and its installer are for Japanese Windows: Wine runs with the Japanese ANSI code page
# (932), as the data files' texts, the INI files and the shell links expect. The locale is made in
# the prefix's folder, so the machine's own locales stay as they are.
mkdir -p "$prefix/locale"
localedef -i ja_JP -f UTF-8 "$prefix/locale/ja_JP.UTF-8" 2>/dev/null || [ -d "$prefix/locale/ja_JP.UTF-8" ]
export LOCPATH=$prefix/locale
export LC_ALL=ja_JP.UTF-8

# The prefix is made once, before the tests start programs in it in parallel.
"$wine" wineboot --init >/dev/null 2>&1 || true
"$wineserver" -w

ctest --test-dir "$windows_build" --output-on-failure -j "$jobs"
