#!/usr/bin/env bash
# codespell over the repository's sources and texts (tracked, or new and not ignored; the fuzzers'
# corpora are data, not text), with the list of our own words it would take for misspellings.
#   spelling_check.sh SOURCE_DIR
set -euo pipefail
cd "$1"
command -v codespell >/dev/null || { echo "codespell is missing: run scripts/deps.sh"; exit 1; }
if ! listed=$(git ls-files --cached --others --exclude-standard 2>/dev/null); then
  echo "not a git checkout: nothing to check"
  exit 77
fi
files=()
while IFS= read -r f; do
  case $f in fuzz/corpus/* | *.png) continue ;; esac
  [ -f "$f" ] && files+=("$f")
done <<< "$listed"
codespell --version
codespell --quiet-level=2 --ignore-words=tests/scripts/spelling-words.txt "${files[@]}"
echo "${#files[@]} files without a misspelling"
