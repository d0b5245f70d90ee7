#!/usr/bin/env bash
# Load run of the installer: a distribution folder of N small files (10 000 by default) is
# installed and uninstalled with `setup --unattended` in a sandbox home, and each run's wall
# time is printed. Usage: scripts/setup-load.sh BUILD_DIR [N]
set -euo pipefail

build=${1:?usage: setup-load.sh BUILD_DIR [N]}
count=${2:-10000}
setup=$(realpath "$build/setup/setup")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/tmp" "$root/dist"
cp "$setup" "$root/dist/setup"

{
  printf '[Title]\r\nSetup=Load\r\n[Extend]\r\nSetupSpeed=1\r\n'
  printf '[DefaultFolder]\r\nFolder=(Prg)\\Load\\\r\n[MakeFolder]\r\nFolder1=(App)\\files\r\n[CopyFile]\r\n'
  for ((i = 1; i <= count; i++)); do
    printf 'File%d=(App)\\files\\F%05d.DAT\r\n' "$i" "$i"
  done
} > "$root/dist/SETUP.INI"
# One process writes every file (a fork per file would dominate the run).
seq 1 "$count" | awk -v dir="$root/dist" '{ f = sprintf("%s/F%05d.DAT", dir, $1); print "file " $1 > f; close(f) }'

run() {
  env -i PATH=/usr/bin:/bin VENTREL_SCOPE=user HOME="$root/home" TMPDIR="$root/tmp" "$@" > "$root/out.txt"
}

start=$(date +%s%N)
run "$root/dist/setup" --unattended
install=$((($(date +%s%N) - start) / 1000000))
log="$root/home/.local/opt/Load/UNSETUP.INI"
entries=$(grep -c '^File[0-9]*=' "$log")

start=$(date +%s%N)
run "$root/home/.local/state/ventrel/UNVNTSTP" --unattended "$log"
uninstall=$((($(date +%s%N) - start) / 1000000))
left=$(find "$root/home" -mindepth 1 | wc -l)

printf 'entries: %d (log lines for files: %d)\n' "$count" "$entries"
printf 'install and log: %d ms\n' "$install"
printf 'uninstall:       %d ms\n' "$uninstall"
printf 'left in home:    %d\n' "$left"
