#!/usr/bin/env bash
# The editor tried with a screen reader, as a user would: Orca on its own session and accessibility
# buses, the editor on a virtual display, Tab pressed through the controls of each page, and what
# Orca speaks (its debug log's speech output) written to the standard output. Not a test: a record
# to read.
#   orca_try.sh BUILD_DIR [TABS_PER_PAGE]
set -euo pipefail
build=$(cd "$1" && pwd)
tabs=${2:-45}
command -v orca >/dev/null || { echo "orca try: Orca is missing (scripts/deps.sh installs it)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zq7-orca-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache HOME=$work
export XDG_RUNTIME_DIR=$work/run ZQ7_RESOURCES=$build/resources GSETTINGS_BACKEND=memory
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cat >"$work/session.sh" <<SESSION
set -u
orca --replace --debug-file="$work/orca.log" >/dev/null 2>&1 &
orca=\$!
sleep 4
"$build/zq7-editor" >/dev/null 2>&1 &
editor=\$!
sleep 4
window=\$(xdotool search --name 'ZQ7\+ Editor' | head -1)
xdotool windowfocus --sync "\$window"
for page in 1 2 3; do
  for i in \$(seq $tabs); do xdotool key Tab; sleep 0.25; done
  xdotool key ctrl+Tab; sleep 1
done
kill \$editor \$orca 2>/dev/null
wait 2>/dev/null
SESSION
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash "$work/session.sh" >/dev/null 2>&1 || true
grep -a "SPEECH OUTPUT" "$work/orca.log" || { echo "orca try: Orca said nothing (its log: $(wc -l <"$work/orca.log" 2>/dev/null || echo none) lines)"; exit 1; }
