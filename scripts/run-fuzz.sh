#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes the replay file reader, then the ranking,
# player, settings and personal record readers, then the ranking server's intake, each for a while.
# Exits non-zero when the fuzzer finds a crash; the input is kept in $FUZZ_BUILD/artifacts.
#   FUZZ_BUILD    build folder (default: build-fuzz in the repository)
#   FUZZ_SECONDS  how long to fuzz (default: 60)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DZEPHRON_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target replay_fuzz replay_seeds data_files_fuzz intake_fuzz intake_seeds

seeds="$build/seeds/replay"
corpus="$root/fuzz-corpus/replay"  # grows from run to run; not in git
artifacts="$build/artifacts"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
"$build/fuzz/replay_seeds" "$seeds"

status=0
"$build/fuzz/replay_fuzz" -max_total_time="$seconds" -max_len=1024 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus" "$seeds" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run-fuzz: the replay fuzzer failed (status $status); inputs are in $artifacts" >&2
  exit "$status"
fi

data_corpus="$root/fuzz-corpus/data-files"
mkdir -p "$data_corpus"
"$build/fuzz/data_files_fuzz" -max_total_time="$seconds" -max_len=52000 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$data_corpus" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run-fuzz: the data file fuzzer failed (status $status); inputs are in $artifacts" >&2
  exit "$status"
fi

intake_seeds="$build/seeds/intake"
intake_corpus="$root/fuzz-corpus/intake"
rm -rf "$intake_seeds"
mkdir -p "$intake_seeds" "$intake_corpus"
"$build/fuzz/intake_seeds" "$intake_seeds"
"$build/fuzz/intake_fuzz" -max_total_time="$seconds" -max_len=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$intake_corpus" "$intake_seeds" || status=$?
if [ "$status" -ne 0 ]; then
  echo "run-fuzz: the intake fuzzer failed (status $status); inputs are in $artifacts" >&2
fi
exit "$status"
