#!/usr/bin/env bash
# The editor tried with a screen reader, as a blind user would, by the keyboard alone: Orca on its
# own session and accessibility buses, the editor on a virtual display under a window manager, and
# a sample imported into bank B (its path typed into the file chooser), its tempo set and the
# document saved. Printed: each key pressed and what Orca spoke after it (its debug log's speech
# output, matched to the keys by the time of each). The keys move on as a user listening would:
# Tab until the control wanted has the focus. Not a test: a record to read.
#   orca_try.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in orca metacity xdotool xvfb-run dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "orca try: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zq7-orca-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache HOME=$work
export XDG_RUNTIME_DIR=$work/run ZQ7_RESOURCES=$build/resources GSETTINGS_BACKEND=memory
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The sample: a second of a 440 Hz tone.
python3 - "$work/tone.wav" <<'TONE'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(44100)
    out.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 44100)))
                             for i in range(44100)))
TONE
# Which control of the editor has the focus, as the screen reader finds it.
cat >"$work/focused.py" <<'FOCUSED'
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi


def find(node, depth=0):
    if node is None or depth > 24:
        return None
    if node.get_state_set().contains(Atspi.StateType.FOCUSED):
        return node.get_name()
    for i in range(node.get_child_count()):
        found = find(node.get_child_at_index(i), depth + 1)
        if found:
            return found
    return None


desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app and app.get_name() == "org.zq7editor.Editor":
        print(find(app) or "")
FOCUSED
# The keys and what was heard, in the order of their times.
cat >"$work/merge.py" <<'MERGE'
import re, sys
rows = []
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    time, _, text = line.rstrip("\n").partition(" ")
    rows.append((time, 0, "> " + text))
for line in open(sys.argv[2], encoding="utf-8", errors="replace"):
    found = re.match(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: (.*)", line)
    if found:
        rows.append((found.group(1), 1, re.sub(r"\s*[\[{].*$", "", found.group(2))))
# While text is typed, each key's echo is one line of the record.
echo = re.compile(r"^'(\S|slash|dash|dot|underscore|left shift) '$")
typing = False
for _, spoken, text in sorted(rows):
    if not spoken:
        typing = text.startswith("> type ")
        print(text + ("\n    (each key echoed)" if typing else ""))
    elif not (typing and echo.match(text)):
        print("    " + text)
# Orca's log stopping early says Orca fell behind or hung, not that the editor went quiet.
spoken_last = max((time for time, spoken, _ in rows if spoken), default="")
acted_last = max((time for time, spoken, _ in rows if not spoken), default="")
if spoken_last < acted_last:
    print("(Orca's log ends at %s, before the last keys)" % spoken_last)
MERGE
cat >"$work/session.sh" <<SESSION
set -u
# The file choosers open here, and nothing lands in the folder the script was started from.
cd "$work"
acts="$work/actions.txt"
: >"\$acts"
act() { echo "\$(date +%H:%M:%S.%N) \$*" >>"\$acts"; }
metacity --sm-disable --compositor=none >/dev/null 2>&1 &
manager=\$!
sleep 2
orca --replace --debug-file="$work/orca.log" >/dev/null 2>&1 &
orca=\$!
sleep 4
act "(the editor started)"
"$build/zq7-editor" >/dev/null 2>&1 &
editor=\$!
sleep 4
xdotool windowactivate --sync "\$(xdotool search --name 'ZQ7\+ Editor' | head -1)"
sleep 2
press() { act "\$*"; xdotool key "\$@"; sleep 1.5; }
typed() { act "type \$1"; xdotool type --delay 80 "\$1"; sleep 1.5; }
# Tab until the control has the focus, as a user listens for it (at most 60 Tabs).
tab_to() {
  for i in \$(seq 60); do
    press Tab
    [ "\$(/usr/bin/python3 "$work/focused.py" 2>/dev/null)" = "\$1" ] && return 0
  done
  act "(no focus on '\$1' after 60 Tabs)"
}
tab_to "Bank A"
press Right
tab_to "Import sample"
press Return
sleep 1
press ctrl+l
typed "$work/tone.wav"
press Return
sleep 3
act "(three seconds after)"
tab_to "Tempo"
typed 98
press Return
press ctrl+s
sleep 1
typed "$work/tried"
press Return
sleep 3
act "(three seconds after)"
press Tab
kill \$editor 2>/dev/null
sleep 1
kill \$orca \$manager 2>/dev/null
wait 2>/dev/null
SESSION
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash "$work/session.sh" >/dev/null 2>&1 || true
grep -aq "SPEECH OUTPUT" "$work/orca.log" 2>/dev/null ||
  { echo "orca try: Orca said nothing (its log: $(wc -l <"$work/orca.log" 2>/dev/null || echo none) lines)"; exit 1; }
python3 "$work/merge.py" "$work/actions.txt" "$work/orca.log"
ls "$work"/tried* >/dev/null 2>&1 && echo "(saved: $(cd "$work" && ls tried*))" || echo "(nothing was saved)"
