#!/usr/bin/env bash
# The tests labelled unit, run as on a machine without a display: no DISPLAY or WAYLAND_DISPLAY, and
# no X server, window manager or X input tool on the PATH. Every one passes there, and none skips
# there that runs here: a test that needs a display is labelled display instead.
#   unit_without_display.sh BUILD_DIR JOBS
set -euo pipefail
build=$1
jobs=$2
hidden=" X Xorg Xvfb Xephyr Xnest xvfb-run xinit startx xdotool metacity "
bare=$(mktemp -d "${TMPDIR:-/tmp}/zq7-bare-XXXXXX")
trap 'rm -rf "$bare"' EXIT

# The PATH as it is but for the display's programs: every other program of its folders, linked
# into one folder, the first of a name only.
mkdir "$bare/bin"
IFS=: read -ra folders <<< "$PATH"
for folder in "${folders[@]}"; do
  for program in "$folder"/*; do
    name=${program##*/}
    if [[ -x $program && ! -d $program && $hidden != *" $name "* && ! -e $bare/bin/$name ]]; then
      ln -s "$program" "$bare/bin/$name"
    fi
  done
done

skipped() { sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$1" | sort -u; }
cd "$build"
ctest -L unit -j "$jobs" > "$bare/here.log" || { cat "$bare/here.log"; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$bare/bin" ctest -L unit -j "$jobs" --output-on-failure \
  > "$bare/bare.log" || { cat "$bare/bare.log"; exit 1; }
only=$(comm -13 <(skipped "$bare/here.log") <(skipped "$bare/bare.log"))
if [ -n "$only" ]; then
  echo "labelled unit, but skipped without a display:"
  echo "$only"
  exit 1
fi
grep 'tests passed' "$bare/bare.log"
