#!/usr/bin/env bash
# Runs the core benchmarks of a build directory on one core and checks them against the targets:
# the longest flight built in at most 5 µs, at least 50 000 replay checks per second; the ranking
# server's intake at least 1 000 submissions per second.
# Then the window shell's timing on core 0, first as the machine is and then with a load
# generator keeping the other core busy; UI_BENCH_RUNS (default 1) repeats each.
# Usage: [UI_BENCH_RUNS=5] scripts/run-benchmarks.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: run-benchmarks.sh BUILD_DIR}
bench="$build/bench/core_bench"
if [ ! -x "$bench" ]; then
  echo "run-benchmarks: $bench not found; configure with -DZEPHRON_BENCH=ON and build first" >&2
  exit 2
fi

pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c 0)
fi

json="$build/bench/core_bench.json"
"${pin[@]}" "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json

# The ranking server's intake: a submission checked, stored and its page rewritten.
intake_json="$build/bench/intake_bench.json"
if [ -x "$build/bench/intake_bench" ]; then
  "${pin[@]}" "$build/bench/intake_bench" --benchmark_out="$intake_json" --benchmark_out_format=json
fi

# The window shell's timing (the tick next to a kernel timer, tick work with repaint, start-up,
# idle cost), idle and loaded.
if [ -x "$build/bench/ui_bench" ]; then
  runs=${UI_BENCH_RUNS:-1}
  ui=(env QT_QPA_PLATFORM=offscreen "${pin[@]}" "$build/bench/ui_bench")
  for i in $(seq "$runs"); do
    echo
    echo "ui_bench, machine as it is, run $i of $runs"
    "${ui[@]}" 2>/dev/null
  done
  load_pin=()
  if [ ${#pin[@]} -gt 0 ] && [ "$(nproc)" -gt 1 ]; then
    load_pin=(taskset -c 1)
  fi
  "${load_pin[@]}" bash -c 'while :; do :; done' &
  load=$!
  trap 'kill "$load" 2>/dev/null || true' EXIT
  for i in $(seq "$runs"); do
    echo
    echo "ui_bench, other core kept busy by a load generator, run $i of $runs"
    "${ui[@]}" 2>/dev/null
  done
  kill "$load"
  wait "$load" 2>/dev/null || true
  trap - EXIT
fi

python3 - "$json" "$intake_json" <<'PY'
import json
import os
import sys

report = json.load(open(sys.argv[1]))
medians = {b["run_name"]: b for b in report["benchmarks"] if b.get("aggregate_name") == "median"}
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def seconds(name):
    b = medians[name]
    return b["real_time"] * scale[b["time_unit"]]

longest = seconds("BM_BuildLongestTrajectory")
checks = 1.0 / seconds("BM_ValidateReplay")
every = seconds("BM_BuildTrajectoryEveryKind")
ok_longest = longest <= 5e-6
ok_checks = checks >= 50000
print()
print(f"average flight of all kinds: {every * 1e9:.0f} ns")
print(f"longest flight:              {longest * 1e6:.2f} µs (target <= 5 µs) {'met' if ok_longest else 'MISSED'}")
print(f"replay checks per second:    {checks:,.0f} (target >= 50,000) {'met' if ok_checks else 'MISSED'}")
ok_intake = True
if os.path.exists(sys.argv[2]):
    intake = {b["name"]: b for b in json.load(open(sys.argv[2]))["benchmarks"]}
    per_second = intake["BM_IntakeSubmission/iterations:3000"]["items_per_second"]
    ok_intake = per_second >= 1000
    print(f"intake submissions per second (CPU): {per_second:,.0f} (target >= 1,000) {'met' if ok_intake else 'MISSED'}")
sys.exit(0 if ok_longest and ok_checks and ok_intake else 1)
PY
