#!/usr/bin/env bash
# Builds the game's distribution folder: the installer `setup`, its script "SETUP.INI" and every
# file the script copies, side by side (the installer takes each source from its own folder).
# Usage: make_dist.sh OUT_DIR SOURCE_DIR SETUP_PROGRAM GAME_PROGRAM TOOL_PROGRAM...
set -euo pipefail

out=$1
source=$2
installer=$3
shift 3
programs=("$@")

rm -rf "$out"
mkdir -p "$out"

for p in "$installer" "${programs[@]}"; do
  install -m 0755 "$p" "$out/"
  # Debugging information stays in the build; the distribution carries the programs only.
  strip --strip-unneeded "$out/$(basename "$p")" 2>/dev/null || true
done
install -m 0644 "$source/game/app/desktop/zephron.svg" "$out/zephron.svg"
install -m 0644 "$source/setup/dist/README.TXT" "$out/README.TXT"

# Every picture, sound and help page; their names must not clash in the flat folder.
declare -A seen=()
folders=(pictures wav help)
for folder in "${folders[@]}"; do
  for f in "$source/assets/$folder"/*; do
    name=$(basename "$f")
    if [[ -n "${seen[$name]:-}" || -e "$out/$name" ]]; then
      echo "make_dist: two files named $name" >&2
      exit 1
    fi
    seen[$name]=1
    install -m 0644 "$f" "$out/$name"
  done
done

{
  cat "$source/setup/dist/SETUP.INI.head"
  echo "[CopyFile]"
  n=1
  for p in "${programs[@]}" zephron.svg README.TXT; do
    echo "File$n=(App)\\$(basename "$p")"
    n=$((n + 1))
  done
  for folder in "${folders[@]}"; do
    for f in "$source/assets/$folder"/*; do
      echo "File$n=(App)\\$folder\\$(basename "$f")"
      n=$((n + 1))
    done
  done
} > "$out/SETUP.INI"
echo "Distribution folder: $out"
