#!/usr/bin/env bash
# Every smoke case run many times side by side on a loaded machine: each run on a virtual display
# of its own, in a folder of its own (where a core dump lands), with as many busy processes beside
# them as the machine has cores. Each failure is reported with its output; the run fails if any did.
#   stress.sh BUILD_DIR RUNS FILTER JOBS [BUSY]
# RUNS runs of each case; FILTER an extended regular expression that picks cases by name (empty:
# all); JOBS runs at once; BUSY busy processes (default: one per core). STRESS_TIMEOUT (seconds,
# default 300) stops a run that hangs, which then fails.
set -uo pipefail
build=$(cd "$1" && pwd)
runs=$2
filter=$3
jobs=$4
busy=${5:-$(nproc)}
limit=${STRESS_TIMEOUT:-300}
binary=$build/tests/zq7_smoke_tests
[ -x "$binary" ] || { echo "no $binary: build it first"; exit 1; }
command -v Xvfb >/dev/null || { echo "no Xvfb"; exit 1; }

mapfile -t cases < <(cd "$build" && ctest -N -L smoke | sed -n 's/^ *Test *#[0-9]*: //p' |
  grep -E -- "${filter:-.}")
[ ${#cases[@]} -gt 0 ] || { echo "no smoke case matches '${filter}'"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zq7-stress-XXXXXX")
burners=
stop() {
  [ -n "$burners" ] && kill "$burners" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# One run of a case: a server of its own, which picks a free display number itself and says it
# once it takes clients, so that servers started at once never take the same one.
run_case() {
  local name=$1 dir=$2
  mkdir -p "$dir"
  cd "$dir" || return 1
  ulimit -c unlimited 2>/dev/null
  exec 3> display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > xvfb.log 2>&1 &
  local server=$! display=
  exec 3>&-
  for _ in $(seq 400); do
    display=$(cat display)
    [ -n "$display" ] && break
    sleep 0.05
  done
  if [ -z "$display" ]; then
    kill "$server" 2>/dev/null
    echo "the virtual display did not start" > output
    cat xvfb.log >> output
    return 1
  fi
  DISPLAY=:$display GSETTINGS_BACKEND=memory timeout -k 10 "$limit" "$binary" --gtest_filter="$name" \
    > output 2>&1
  local status=$?
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  [ $status -eq 124 ] && echo "(stopped after $limit s)" >> output
  return $status
}

# The busy processes, in a process of their own that ends them when it is ended.
(
  trap 'kill $(jobs -p) 2>/dev/null; exit 0' TERM
  for _ in $(seq "$busy"); do (while :; do :; done) & done
  wait
) &
burners=$!
echo "${#cases[@]} smoke cases, $runs runs each, $jobs at once, beside $busy busy processes"

# The runs, the cases interleaved, each slot taken again as a run ends.
running() { jobs -rp | grep -cvx "$burners"; }
started=0
total=$(( ${#cases[@]} * runs ))
for (( r = 1; r <= runs; r++ )); do
  for (( c = 0; c < ${#cases[@]}; c++ )); do
    while [ "$(running)" -ge "$jobs" ]; do wait -n 2>/dev/null; done
    dir=$work/$c/$r
    ( run_case "${cases[$c]}" "$dir"; echo $? > "$dir/status" ) &
    started=$(( started + 1 ))
    (( started % 50 == 0 )) && echo "$started of $total started"
  done
done
while [ "$(running)" -gt 0 ]; do wait -n 2>/dev/null; done
kill "$burners" 2>/dev/null
wait "$burners" 2>/dev/null
burners=

failed=0
for (( c = 0; c < ${#cases[@]}; c++ )); do
  passed=0 skipped=0
  for (( r = 1; r <= runs; r++ )); do
    dir=$work/$c/$r
    status=$(cat "$dir/status" 2>/dev/null || echo "?")
    if [ "$status" = 0 ]; then
      if grep -q '\[  SKIPPED \]' "$dir/output"; then skipped=$(( skipped + 1 )); else passed=$(( passed + 1 )); fi
      continue
    fi
    failed=$(( failed + 1 ))
    echo "===== ${cases[$c]}, run $r: FAILED (exit $status)"
    cat "$dir/output"
    for core in "$dir"/core*; do
      [ -e "$core" ] || continue
      kept=${TMPDIR:-/tmp}/zq7-stress-core-$c-$r
      mv "$core" "$kept" && echo "core dump kept: $kept"
    done
  done
  printf '%-70s %d of %d passed%s\n' "${cases[$c]}" "$passed" "$runs" \
    "$([ $skipped -gt 0 ] && echo ", $skipped skipped")" >> "$work/summary"
done
cat "$work/summary"
[ $failed -eq 0 ] && echo "all $total runs passed" || echo "$failed of $total runs failed"
[ $failed -eq 0 ]
