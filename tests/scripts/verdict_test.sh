#!/usr/bin/env bash
# The benchmarks' verdict (bench/Verdict.cmake) on a small set of results: each kind of goal is
# paired with its figure and judged, a failed benchmark is named with its reason, and a missed goal
# fails the run.
#   verdict_test.sh SCRIPT
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/a_bench.json" <<'JSON'
{"context": {}, "benchmarks": [
  {"name": "BM_Ratio", "ms": 3.14159, "read_ms": 2.5, "memcpy_ms": 1.0, "ratio_to_read": 1.256636,
   "ratio_to_memcpy": 3.14159, "goal_ratio_to_read": 1.5},
  {"name": "BM_Absolute", "p95_ms": 12.5, "goal_p95_ms": 16, "rss_MB": 30, "goal_rss_MB": 25},
  {"name": "BM_NoGoal", "ms": 1, "floor_ms": 1, "ratio_to_floor": 1},
  {"name": "BM_Skipped", "error_occurred": true, "error_message": "no display"}
]}
JSON
if out=$(cmake -DRESULTS="$work" -P "$script" 2>&1); then
  echo "a missed goal did not fail the run:"; echo "$out"; exit 1
fi
expect() {
  grep -qF -- "$1" <<< "$out" || { echo "missing: $1"; echo "$out"; exit 1; }
}
expect "== verdict: 3 goals"
expect "figure 3.141 ms, floor (read) 2.5 ms, ratio 1.256, goal at most 1.5 x: met"
expect "figure p95_ms 12.5, no floor, goal at most 16: met"
expect "figure rss_MB 30, no floor, goal at most 25: NOT MET"
expect "BM_Skipped: not measured: no display"
expect "1 of 3 goals not met, 1 benchmarks not measured"
if grep -q "BM_NoGoal" <<< "$out"; then echo "a row without a goal was judged:"; echo "$out"; exit 1; fi

# Every goal met: the run passes.
sed -i 's/"goal_rss_MB": 25/"goal_rss_MB": 30/' "$work/a_bench.json"
out=$(cmake -DRESULTS="$work" -P "$script" 2>&1) || { echo "every goal met, yet the run failed:"; echo "$out"; exit 1; }
expect "figure rss_MB 30, no floor, goal at most 30: met"
echo "the verdict pairs, judges and reports as it should"
