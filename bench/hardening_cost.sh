#!/usr/bin/env bash
# What the hardening costs: the blit, wave-graph and sample-rate converter benchmarks, the editor's
# start to its first frame and zq7-cli's start, each built optimised with the hardening
# (ZQ7_HARDEN=ON, as make release and make package build) and without it, run in turn round after
# round in one run, so that both see the same machine; each figure is the median of its rounds, and
# the ratio is the hardened build's over the plain one's. The reference resampler (soxr), a library
# of the system's that neither build compiles, shows what the machine's noise alone makes of a ratio.
#   bench/hardening_cost.sh [ROUNDS (5)] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
jobs=${2:-$(nproc)}
out=build-bench-results
rm -rf "$out" && mkdir -p "$out"

benches=(blit_bench wave_graph_bench FsConverter_bench program_cost_bench cli_bench)
declare -A filter=(
  [blit_bench]=.
  [wave_graph_bench]=.
  [FsConverter_bench]='^BM_(FsConverterProcessMode0|FsConvertTo48k|BankConvertTo48k|SoxrBank)'
  [program_cost_bench]='^BM_StartToFirstFrame(/|$)'
  [cli_bench]='^BM_Version(/|$)'
)
for variant in plain hardened; do
  harden=OFF
  [ $variant = hardened ] && harden=ON
  cmake -S . -B build-bench-$variant -DCMAKE_BUILD_TYPE=Release -DZQ7_WERROR=ON -DZQ7_TESTS=OFF \
    -DZQ7_HARDEN=$harden >/dev/null
  cmake --build build-bench-$variant -j "$jobs" --target "${benches[@]}" >/dev/null
done

for round in $(seq "$rounds"); do
  # Each round the other build first, so that a drift of the machine weighs on both alike.
  order=(plain hardened)
  [ $((round % 2)) = 0 ] && order=(hardened plain)
  for bench in "${benches[@]}"; do
    for variant in "${order[@]}"; do
      echo "round $round: $variant $bench"
      build-bench-$variant/bench/$bench --benchmark_filter="${filter[$bench]}" \
        --benchmark_out="$out/$variant.$bench.$round.json" --benchmark_out_format=json >/dev/null 2>&1 ||
        echo "  $variant $bench failed"
    done
  done
done

python3 - "$out" <<'PY'
import glob, json, os, statistics, sys
figures, unmeasured = {}, {}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    variant = os.path.basename(path).split(".")[0]
    try:
        results = json.load(open(path)).get("benchmarks", [])
    except ValueError:
        results = []
    if not results:
        unmeasured[os.path.basename(path)] = "no results"
    for b in results:
        if b.get("error_occurred"):
            unmeasured[b["name"]] = b.get("error_message", "failed")
            continue
        # The program's start is its own counter; the benchmark's time holds the floor's starts too.
        value = b["ms"] if "ms" in b else b["real_time"]
        unit = "ms" if "ms" in b else b["time_unit"]
        figures.setdefault(b["name"], {}).setdefault(variant, []).append(value)
        figures[b["name"]]["unit"] = unit
for name, why in sorted(unmeasured.items()):
    print(f"{name}: not measured: {why}")
print(f"{'benchmark':58} {'plain':>12} {'hardened':>12} {'ratio':>7}")
for name in sorted(figures):
    f = figures[name]
    if "plain" not in f or "hardened" not in f:
        continue
    plain, hardened = statistics.median(f["plain"]), statistics.median(f["hardened"])
    print(f"{name:58} {plain:10.3f}{f['unit']:>2} {hardened:10.3f}{f['unit']:>2} {hardened / plain:7.3f}")
PY
