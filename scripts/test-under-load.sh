#!/usr/bin/env bash
# Runs the test suite several times while every core is kept busy by a bounded load (stress-ng
# CPU workers, stopped when each run ends), as on a machine where other programs are building.
# A test that passes only on an idle machine is a fault: this shows it.
#
#   scripts/test-under-load.sh [RUNS] [-- CTEST ARGUMENTS...]
#   RUNS        how many runs (default 5)
#   BUILD       the build folder, built already (default: build)
#   LOAD_CPUS   stress-ng CPU workers (default: the number of cores)
#   LOAD_PERCENT  how busy each worker keeps its core, 1-100 (default 100)
# Example, one run of the network tests only:  scripts/test-under-load.sh 1 -- -R Network
#
# Each run's result, time and failed tests are appended to $BUILD/load-check.txt; the script
# ends non-zero when any run failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$root/build}
runs=5
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  runs=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
cpus=${LOAD_CPUS:-$(nproc)}
percent=${LOAD_PERCENT:-100}
record="$build/load-check.txt"

if ! command -v stress-ng >/dev/null; then
  echo "test-under-load: stress-ng is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

load_pid=
stop_load() {
  if [ -n "$load_pid" ]; then
    kill "$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
    load_pid=
  fi
}
trap stop_load EXIT

passed=0
for run in $(seq "$runs"); do
  # The load ends by itself after an hour should this script be killed without its trap.
  stress-ng --cpu "$cpus" --cpu-load "$percent" --timeout 3600 --quiet &
  load_pid=$!
  log="$build/load-check-run$run.log"
  start=$SECONDS
  status=0
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -j "$(nproc)" --output-on-failure "$@" >"$log" 2>&1 ||
    status=$?
  took=$((SECONDS - start))
  stop_load
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    line="$(date -u +%FT%TZ) run $run/$runs: passed in ${took}s"
  else
    failed=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log" | tr '\n' ' ')
    line="$(date -u +%FT%TZ) run $run/$runs: FAILED in ${took}s: ${failed:-see $log}"
  fi
  echo "$line" | tee -a "$record"
done

echo "$(date -u +%FT%TZ) $passed of $runs runs passed under load ($cpus CPU workers at $percent %; ctest $*)" |
  tee -a "$record"
[ "$passed" -eq "$runs" ]
