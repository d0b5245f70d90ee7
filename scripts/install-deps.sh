#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Safe to run again: only packages that are missing are installed.
# `install-deps.sh windows` installs instead what the Windows cross build and its tests under Wine
# need (`make windows`, `make test-windows`), so that `make test` alone never waits for them.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config clang clang-format
  libclang-rt-14-dev          # libFuzzer runtime for `make fuzz`
  qt6-base-dev qt6-base-dev-tools libqt6network6 libgl-dev
  libopenal-dev libopenal1    # sound output (null/wave backends in tests)
  libcurl4-openssl-dev        # FTP transfers
  python3-pyftpdlib           # the FTP server the transfer tests start on loopback
  lighttpd                    # the ranking server's web server (runs zpinput.cgi); `make server`
  proftpd-core                # the ranking server's FTP server: enforces the upload folder's rules itself
  libfcgi-dev                 # zpinput stays resident under the web server (FastCGI)
  chromium                    # the ranking pages are checked in a real browser (headless, loopback)
  libsqlite3-dev              # the ranking server keeps its ranking in SQLite
  libpq-dev                   # ... or in a PostgreSQL database that several intake hosts share
  postgresql                  # the store tests start a throw-away PostgreSQL server of their own
  libmspack-dev               # the installer expands SZDD-compressed sources
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils        # the one real-window test
  xdotool                     # real key presses for that test
  imagemagick                 # `import`: the real-window runs leave a picture of the screen (two programs' match)
  dbus-daemon                 # a private bus for the test of the tick's real-time broker
  fonts-ipafont-gothic        # a Japanese font for the window
  qt6-translations-l10n       # Qt's own dialogs and buttons in Japanese
  desktop-file-utils appstream  # the tests validate the desktop entry and the metainfo
  stress-ng                   # scripts/test-under-load.sh keeps both cores busy while the suite runs
  xdg-utils libglib2.0-bin shared-mime-info  # the installer's associations are checked with xdg-mime and gio
)

if [ "${1:-}" = windows ]; then
  packages=(
    cmake make
    g++-mingw-w64-x86-64-posix  # the cross compiler for 64-bit Windows (posix threads: std::thread)
    googletest                  # GoogleTest's sources, built for Windows by the cross compiler
    wine64                      # runs the Windows test programs and the installer here
    locales                     # the Japanese locale Wine runs in for the tests (made per run)
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root (or install them) and try again." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
