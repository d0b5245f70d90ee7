#!/usr/bin/env bash
# Regenerates the game's pictures and sounds under assets/ (they are committed; run this
# after changing tools/assetgen). The help pages in assets/help are written by hand.
#   scripts/make-assets.sh            pictures and sounds
#   scripts/make-assets.sh --preview  also writes contact sheets to build-assets/preview-*.png
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPHRON_ASSETGEN_BUILD:-$root/build-assets}"

cmake -S "$root/tools/assetgen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null

preview=()
if [ "${1:-}" = "--preview" ]; then
  preview=("$build/preview")
fi
QT_QPA_PLATFORM=offscreen "$build/assetgen" "$root/assets/pictures" "${preview[@]}"
python3 "$root/tools/assetgen/make_sounds.py" "$root/assets/wav"
python3 "$root/tools/assetgen/make_faces.py" "$root/assets/bmp"
echo "assets written to $root/assets (pictures, wav, bmp)"
