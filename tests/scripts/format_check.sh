#!/usr/bin/env bash
# Every C++ source of the repository (tracked, or new and not ignored) is formatted as the
# repository's .clang-format says, by the clang-format that scripts/deps.sh installs.
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format is missing: run scripts/deps.sh"; exit 1; }
if ! listed=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.inc' 2>/dev/null); then
  echo "not a git checkout: nothing to check"
  exit 77
fi
files=()
while IFS= read -r f; do [ -f "$f" ] && files+=("$f"); done <<< "$listed"
clang-format --version
clang-format --dry-run -Werror "${files[@]}"
echo "${#files[@]} files formatted"
