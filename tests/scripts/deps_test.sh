#!/usr/bin/env bash
# scripts/deps.sh against stand-ins for dpkg-query, id, sudo and apt-get that record how they were
# called: nothing is installed for real.
set -uo pipefail
deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL ($case): $*"; failures=$((failures + 1)); }

# Stand-ins. dpkg-query answers "installed" for every package asked about except those in
# FAKE_MISSING (not installed) and FAKE_UNKNOWN (never heard of: an error and status 1, like dpkg).
make_bin() {
  local bin=$1 with_sudo=$2
  mkdir -p "$bin"
  # The everyday tools a script may use, but no sudo of the machine's.
  for tool in env grep sed cat tr sort head cut; do ln -s "$(command -v $tool)" "$bin/$tool"; done
  cat > "$bin/dpkg-query" <<'STUB'
#!/bin/bash
echo "dpkg-query $*" >> "$STUB_LOG"
status=0
for a in "$@"; do
  case $a in -*) continue ;; esac
  if [[ " $FAKE_UNKNOWN " == *" $a "* ]]; then echo "dpkg-query: no packages found matching $a" >&2; status=1
  elif [[ " $FAKE_MISSING " == *" $a "* ]]; then echo "$a deinstall ok config-files"
  else echo "$a install ok installed"; fi
done
exit $status
STUB
  cat > "$bin/id" <<'STUB'
#!/bin/bash
echo "$FAKE_UID"
STUB
  cat > "$bin/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >> "$STUB_LOG"
STUB
  if [ "$with_sudo" = yes ]; then
    # Like sudo's env_reset: the command runs without the caller's environment.
    cat > "$bin/sudo" <<'STUB'
#!/bin/bash
echo "sudo $1" >> "$STUB_LOG"
exec /usr/bin/env -i PATH="$PATH" STUB_LOG="$STUB_LOG" "$@"
STUB
  fi
  chmod +x "$bin"/*
}
make_bin "$work/with-sudo" yes
make_bin "$work/without-sudo" no

# run <bin> <uid> <missing> <unknown>: status in $status, the record in $log, messages in $err.
run() {
  export STUB_LOG="$work/log" FAKE_UID=$2 FAKE_MISSING=$3 FAKE_UNKNOWN=$4
  : > "$STUB_LOG"
  PATH="$work/$1" DEBIAN_FRONTEND= /bin/bash "$deps" > "$work/out" 2> "$work/err"
  status=$?
  log=$(cat "$STUB_LOG")
  err=$(cat "$work/err")
}

case="already set up"
run with-sudo 1000 "" ""
[ $status -eq 0 ] || fail "status $status"
[ "$(grep -c '^dpkg-query' <<< "$log")" -eq 1 ] || fail "dpkg asked more than once: $log"
grep -q '^apt-get\|^sudo' <<< "$log" && fail "installed something: $log"

case="a user with sudo"
run with-sudo 1000 "clang-format" "sox"
[ $status -eq 0 ] || fail "status $status: $err"
[ "$(grep -c '^dpkg-query' <<< "$log")" -eq 1 ] || fail "dpkg asked more than once: $log"
install=$(grep '^apt-get.* install ' <<< "$log")
[[ "$install" == "apt-get DEBIAN_FRONTEND=noninteractive "*"install "*" clang-format sox" ]] || fail "install: $install"
# Another installation holding dpkg's lock is waited for.
[[ "$install" == *"DPkg::Lock::Timeout="* ]] || fail "no wait for the lock: $install"
[[ "$install" == *cmake* ]] && fail "installs what is there: $install"
grep -q '^apt-get DEBIAN_FRONTEND=noninteractive .*update' <<< "$log" || fail "no update: $log"
[ "$(grep -c '^sudo env' <<< "$log")" -eq 2 ] || fail "not through sudo: $log"

case="root"
run without-sudo 0 "xvfb" ""
[ $status -eq 0 ] || fail "status $status: $err"
grep -q '^apt-get DEBIAN_FRONTEND=noninteractive .*install .* xvfb$' <<< "$log" || fail "install: $log"

case="neither root nor sudo"
run without-sudo 1000 "xvfb clang" ""
[ $status -ne 0 ] || fail "answered success"
grep -q '^apt-get' <<< "$log" && fail "ran apt-get: $log"
[[ "$err" == *"xvfb clang"* && "$err" == *root* && "$err" == *"apt-get install"* ]] || fail "message: $err"

[ $failures -eq 0 ] && echo "all cases pass"
exit $((failures > 0))
