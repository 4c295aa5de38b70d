#!/bin/bash
# The README's examples of the command line's files (info, export, import, convert), run as written
# in a folder of their own, on a document and audio made there: a one-shot by sox as kick.wav, a
# loop by sox as loop.aif, two earlier model's documents in old/. The MIDI examples need a unit.
# Usage: readme_examples.sh README.md FOLDER-OF-zq7-cli
set -euo pipefail
readme=$(realpath "$1")
export PATH="$(cd "$2" && pwd):$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
sox -q -n -r 44100 -b 16 -c 1 kick.wav synth 0.3 sine 60
sox -q -n -r 44100 -b 16 -c 2 loop.aif synth 2 sine 440
zq7-cli import kick.wav --bank A song.q7a
mkdir old
cp song.q7a old/first.zqa
cp song.q7a old/second.zqa
# The section's code blocks after its first (the commands' list), without the MIDI commands.
awk '/^## From the command line/ { on = 1; next } /^## / { on = 0 } on' "$readme" |
  awk '/^    / { if (!inside) { blocks++; inside = 1 } if (blocks > 1) print substr($0, 5); next } { inside = 0 }' |
  grep -Ev 'zq7-cli (receive|transmit|ports)' >examples.sh
count=0
while IFS= read -r line; do
  count=$((count + 1))
  echo "+ $line"
  if ! bash -euo pipefail -c "$line" </dev/null >/dev/null; then
    echo "the README's example failed: $line"
    exit 1
  fi
done <examples.sh
if [ "$count" -lt 5 ]; then
  echo "only $count examples found in the README's command-line section"
  exit 1
fi
# What they made: the converted documents and the exports.
for made in new/first.q7a new/second.q7a song-A.wav song-D.wav; do
  [ -s "$made" ] || { echo "the examples did not make $made"; exit 1; }
done
