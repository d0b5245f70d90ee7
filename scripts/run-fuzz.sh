#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes each reader of outside data in turn: replay
# files; ranking, player, settings, personal record, pennant and pitcher files; match datagrams;
# installer scripts; the ranking server's intake. Each starts from seeds (valid inputs written by
# the project's own code at fuzz time, plus those committed in fuzz/corpus/<target>) and the
# inputs earlier runs found (fuzz-corpus/<target>, not in git), with a dictionary where the
# format has keywords (fuzz/dict). A line per target says how fast it ran and how far its
# coverage grew past the seeds.
# Exits non-zero when a fuzzer finds a crash; the input is kept in $FUZZ_BUILD/artifacts.
#   FUZZ_BUILD    build folder (default: build-fuzz in the repository)
#   FUZZ_SECONDS  how long to fuzz each target (default: 60)
#   FUZZ_TARGETS  the targets to run (default: all, in the order below)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-replay_fuzz data_files_fuzz match_message_fuzz setup_script_fuzz intake_fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DZEPHRON_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Each target and the program that writes its seeds, where it has one.
build_targets=()
for target in $targets; do
  build_targets+=("$target")
  case "$target" in
    replay_fuzz) build_targets+=(replay_seeds) ;;
    data_files_fuzz) build_targets+=(data_seeds) ;;
    match_message_fuzz) build_targets+=(match_seeds) ;;
    intake_fuzz) build_targets+=(intake_seeds) ;;
  esac
done
cmake --build "$build" -j "$(nproc)" --target "${build_targets[@]}"

artifacts="$build/artifacts"
mkdir -p "$artifacts"
summary=()

# seeds TARGET FOLDER: fills FOLDER with the target's generated and committed seeds.
seeds() {
  local target=$1 folder=$2
  rm -rf "$folder"
  mkdir -p "$folder"
  case "$target" in
    replay_fuzz) "$build/fuzz/replay_seeds" "$folder" ;;
    data_files_fuzz) "$build/fuzz/data_seeds" "$folder" ;;
    match_message_fuzz) "$build/fuzz/match_seeds" "$folder" ;;
    intake_fuzz) "$build/fuzz/intake_seeds" "$folder" ;;
    setup_script_fuzz) cp "$root/setup/dist/SETUP.INI.head" "$folder/dist-script" ;;
  esac
  if [ -d "$root/fuzz/corpus/$target" ]; then
    cp "$root/fuzz/corpus/$target"/* "$folder"/
  fi
}

# The longest input each target reads whole.
max_len() {
  case "$1" in
    data_files_fuzz) echo 52000 ;;  # a ranking file is 51 600 bytes
    intake_fuzz) echo 2048 ;;
    setup_script_fuzz) echo 8192 ;;
    *) echo 1024 ;;
  esac
}

for target in $targets; do
  folder="$build/seeds/$target"
  corpus="$root/fuzz-corpus/$target"
  mkdir -p "$corpus"
  seeds "$target" "$folder"
  dict=()
  name=${target%_fuzz}
  [ -f "$root/fuzz/dict/$name.dict" ] && dict=(-dict="$root/fuzz/dict/$name.dict")
  log="$build/$target.log"
  status=0
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${dict[@]}" "$corpus" "$folder" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "run-fuzz: $target failed (status $status); the input is in $artifacts, the log in $log" >&2
    exit "$status"
  fi
  # Coverage when the seeds were read (INITED) and at the end (DONE), and the speed.
  inited=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  done_cov=$(grep -o 'DONE   cov: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*$' || echo "?")
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  summary+=("$(printf '%-20s %8s runs %6s/s  coverage %5s after the seeds, %5s at the end' \
    "$target" "$runs" "$speed" "$inited" "$done_cov")")
done

printf '%s\n' "${summary[@]}"
