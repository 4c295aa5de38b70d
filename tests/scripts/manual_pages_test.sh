#!/usr/bin/env bash
# The manual pages of both programs: each renders without a warning (mandoc's lint, groff's every
# warning, man -l), and names every command and option its program's --help names, the help of
# each of zq7-cli's commands among them.
#   manual_pages_test.sh EDITOR CLI MAN_DIR
set -uo pipefail
editor=$1
cli=$2
pages=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for page in "$pages/zq7-editor.1" "$pages/zq7-cli.1"; do
  said=$(mandoc -T lint -W warning "$page" 2>&1) || fail "mandoc -T lint $page: $said"
  [ -z "$said" ] || fail "mandoc -T lint $page said: $said"
  said=$(groff -ww -z -mandoc -Tutf8 "$page" 2>&1) || fail "groff $page: $said"
  [ -z "$said" ] || fail "groff -ww $page said: $said"
  said=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$said" ] || fail "man -l $page said: $said"
done

# The page as it reads, one long line a paragraph.
rendered() { mandoc -T ascii -O width=250 "$1" | col -bx; }
# The options a help text names: a word of one or two dashes and a letter, without a value it is
# given ("--bank=B" names --bank).
options_of() { grep -oE '(^|[^A-Za-z0-9_-])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]*//' | sort -u; }
names() {
  local text=$1 word=$2
  grep -qE "(^|[^A-Za-z0-9_-])$(printf '%s' "$word" | sed 's/[.[\*^$+?(){}|]/\\&/g')([^A-Za-z0-9_-]|$)" <<<"$text"
}

# Each program's help, and the page that must name what it names.
check() {
  local program=$1 page=$2 help=$3 text option
  text=$(rendered "$page")
  for option in $(options_of <<<"$help"); do
    names "$text" "$option" || fail "$(basename "$page") does not name $option, which $program's help does"
  done
}

help=$("$editor" --help) || fail "zq7-editor --help ended with $?"
[ -n "$help" ] || fail "zq7-editor --help printed nothing"
check zq7-editor "$pages/zq7-editor.1" "$help"

help=$("$cli" --help) || fail "zq7-cli --help ended with $?"
[ -n "$help" ] || fail "zq7-cli --help printed nothing"
check zq7-cli "$pages/zq7-cli.1" "$help"
# The commands are the first words of the lines under "Commands:".
commands=$(sed -n '/^Commands:/,/^$/{/^  [a-z]/p}' <<<"$help" | awk '{print $1}')
[ -n "$commands" ] || fail "zq7-cli --help lists no command"
text=$(rendered "$pages/zq7-cli.1")
for command in $commands; do
  names "$text" "$command" || fail "zq7-cli.1 does not name the command $command"
  [ "$command" = help ] && continue
  command_help=$("$cli" "$command" --help) || fail "zq7-cli $command --help ended with $?"
  check "zq7-cli $command" "$pages/zq7-cli.1" "$command_help"
done

[ "$failures" = 0 ] && echo "the manual pages render cleanly and name all that the programs' help names"
exit $((failures > 0))
