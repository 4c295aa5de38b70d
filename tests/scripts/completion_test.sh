#!/usr/bin/env bash
# zq7-cli's completion in bash itself, not interactive: the script sourced, the function it
# registers for zq7-cli found with `complete -p`, and called as the shell calls it for the words
# of a line, in a folder of files of every kind. The MIDI ports come from a stand-in for zq7-cli
# that lists them as the program does.
#   completion_test.sh COMPLETION_SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch song.q7a OLD.ZQA bank.q7s old.zqs memories.q7p global.q7g old.zqg loop.wav drum.AIF tune.mp3 \
  notes.txt
mkdir folder
cat > ports-cli <<'STANDIN'
#!/bin/sh
[ "$1" = ports ] || exit 2
echo "in   0   Midi Through - Port-0"
echo "in   1 * ZQ7+ - MIDI Out"
echo "out  0   Midi Through - Port-0"
echo "out 12   ZQ7+ - MIDI In"
STANDIN
chmod +x ports-cli

failures=0
# complete WORD... -- EXPECTED...: the words of the line, the last the one being completed, and
# the answers expected in any order.
complete_case() {
  local words=() expected=() seen=0 a
  for a in "$@"; do
    if [ "$a" = "--" ] && [ $seen = 0 ]; then seen=1; continue; fi
    if [ $seen = 0 ]; then words+=("$a"); else expected+=("$a"); fi
  done
  local got
  got=$(bash --norc --noprofile -c '
    source "$1" || exit 3
    shift
    # The function bash would call, as the script registered it.
    registered=$(complete -p zq7-cli) || exit 4
    function=$(sed -n "s/.*-F \([^ ]*\).*/\1/p" <<<"$registered")
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$script" "${words[@]}" | sed '/^$/d' | sort)
  local want
  want=$(printf '%s\n' "${expected[@]}" | sed '/^$/d' | sort)
  if [ "$got" != "$want" ]; then
    echo "FAIL: completing '${words[*]}'"
    echo "  expected: $(tr '\n' ' ' <<<"$want")"
    echo "  got:      $(tr '\n' ' ' <<<"$got")"
    failures=$((failures + 1))
  fi
}

# The commands, alone and after options given before them.
complete_case zq7-cli "" -- ports receive transmit info export import convert help
complete_case zq7-cli i -- info import
complete_case zq7-cli --quiet -q t -- transmit
complete_case zq7-cli --midi-in "Some port" r -- receive
complete_case zq7-cli help "" -- ports receive transmit info export import convert help
complete_case zq7-cli - -- --midi-in --midi-out --quiet -q --help -h -V --version
# Each command's options.
complete_case zq7-cli ports --f -- --find
complete_case zq7-cli receive --m -- --midi-in --midi-out --memories
complete_case zq7-cli info --j -- --json
complete_case zq7-cli export song.q7a --b -- --bank
complete_case zq7-cli convert --b --
# The banks, by themselves and after the sign, in either case.
complete_case zq7-cli export song.q7a --bank "" -- A B C D
complete_case zq7-cli import loop.wav --bank c -- C
complete_case zq7-cli receive --bank = "" -- A B C D
complete_case zq7-cli receive --bank=b -- --bank=B
# Files by the kind each command takes there: all data, or what --bank, --memories, --global ask.
complete_case zq7-cli receive "" -- folder song.q7a
complete_case zq7-cli transmit --bank B "" -- folder bank.q7s
complete_case zq7-cli transmit --bank=B "" -- folder bank.q7s
complete_case zq7-cli transmit --memories "" -- folder memories.q7p
complete_case zq7-cli receive --global "" -- folder global.q7g
complete_case zq7-cli transmit song.q7a "" --
complete_case zq7-cli info "" -- folder song.q7a OLD.ZQA bank.q7s old.zqs memories.q7p global.q7g old.zqg
complete_case zq7-cli export "" -- folder song.q7a OLD.ZQA
complete_case zq7-cli export song.q7a --bank A "" -- folder bank.q7s loop.wav drum.AIF
complete_case zq7-cli import "" -- folder song.q7a bank.q7s old.zqs loop.wav drum.AIF tune.mp3
complete_case zq7-cli convert "" -- folder OLD.ZQA old.zqs old.zqg
complete_case zq7-cli convert old.zqa "" -- folder song.q7a bank.q7s global.q7g
complete_case zq7-cli info s -- song.q7a
# The MIDI ports as the program lists them, quoted for the shell.
complete_case ./ports-cli transmit --midi-out "" -- 'Midi\ Through\ -\ Port-0' 'ZQ7+\ -\ MIDI\ In'
complete_case ./ports-cli --midi-in Z -- 'ZQ7+\ -\ MIDI\ Out'
complete_case ./ports-cli --midi-in 'ZQ7+\ -\ M' -- 'ZQ7+\ -\ MIDI\ Out'

[ "$failures" = 0 ] && echo "zq7-cli's completion answers every case"
exit $((failures > 0))
