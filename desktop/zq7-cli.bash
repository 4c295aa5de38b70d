# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion of zq7-cli: its commands, each command's options, the banks, the MIDI ports it
# lists and the files of the kinds each command takes. It needs nothing of the bash-completion
# package but its loader, which reads it the first time zq7-cli is completed.

# The files whose extension is one of the extglob alternatives, in either case, and the folders.
_zq7_cli_files() {
    local extensions=$1 IFS=$'\n' reset
    reset=$(shopt -p extglob)
    shopt -s extglob
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur"))
    COMPREPLY+=($(compgen -f -X "!*.@(${extensions}|${extensions^^})" -- "$cur"))
    eval "$reset"
}

# The MIDI ports zq7-cli lists in one direction ("in " or "out"), each as the shell quotes it.
_zq7_cli_ports() {
    local direction=$1 program=${COMP_WORDS[0]} plain line name
    [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
    # What was typed so far, its quotes and escapes left out.
    plain=${cur#[\"\']}
    plain=${plain//\\/}
    while IFS= read -r line; do
        [[ $line == "$direction "* ]] || continue
        # "in   3 * Name of the port"
        name=${line:4}
        name=${name#"${name%%[! ]*}"}
        name=${name#*[0-9] }
        name=${name:2}
        [[ $name == "$plain"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
    done < <("$program" ports 2>/dev/null)
}

_zq7_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    local commands="ports receive transmit info export import convert help"
    local common="--midi-in --midi-out --quiet -q --help -h"

    # "--bank=B", which the shell splits at the sign.
    local option="" prefix=""
    if [[ $cur == "=" ]]; then
        option=$prev
        cur=""
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        # Where the shell does not split there, the answers keep the option.
        option=${cur%%=*}
        prefix=$option=
        cur=${cur#*=}
    else
        option=$prev
    fi
    case $option in
        --bank)
            COMPREPLY=($(compgen -P "$prefix" -W "A B C D" -- "${cur^^}"))
            return
            ;;
        --kind)
            COMPREPLY=($(compgen -P "$prefix" -W "q7s wav aif q7a q7g" -- "$cur"))
            return
            ;;
        --midi-in)
            _zq7_cli_ports "in "
            return
            ;;
        --midi-out)
            _zq7_cli_ports out
            return
            ;;
        --beats)
            COMPREPLY=($(compgen -P "$prefix" -W "1 2 4 8 16" -- "$cur"))
            return
            ;;
        --tempo)
            return
            ;;
    esac

    # The command is the first word that is no option (options may come before it) nor an
    # option's value; what follows it are its arguments.
    local i word command="" what="q7a" positional=0 ended=""
    for ((i = 1; i < COMP_CWORD; ++i)); do
        word=${COMP_WORDS[i]}
        if [[ -z $ended && $word == -* ]]; then
            case $word in
                --) ended=1 ;;
                --bank*) what=q7s ;;
                --memories) what=q7p ;;
                --global) what=q7g ;;
            esac
            # The option's value: the next word, or the two after it in "--bank" "=" "B".
            if [[ ${COMP_WORDS[i + 1]:-} == "=" ]]; then
                ((i += 2))
            else
                case $word in
                    --midi-in | --midi-out | --bank | --kind | --beats | --tempo) ((++i)) ;;
                esac
            fi
        elif [[ -z $command ]]; then
            command=$word
        else
            ((++positional))
        fi
    done

    if [[ -z $ended && $cur == -* ]]; then
        local options=$common
        case $command in
            "") options="$common -V --version" ;;
            ports) options="$common --find --json" ;;
            receive | transmit) options="$common --bank --memories --global" ;;
            info) options="$common --json" ;;
            export) options="$common --bank --kind" ;;
            convert) options="$common --kind" ;;
            import) options="$common --bank --no-wait --one-shot --beats --tempo" ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    case $command in
        "") COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
        help) ((positional == 0)) && COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
        receive | transmit) ((positional == 0)) && _zq7_cli_files "$what" ;;
        info) _zq7_cli_files "q7a|zqa|q7s|zqs|q7p|q7g|zqg" ;;
        export)
            if ((positional == 0)); then
                _zq7_cli_files "q7a|zqa"
            elif ((positional == 1)); then
                _zq7_cli_files "q7s|wav|aif|aiff"
            fi
            ;;
        import) _zq7_cli_files "wav|aif|aiff|mp3|m4a|q7s|zqs|q7a" ;;
        convert)
            if ((positional == 0)); then
                _zq7_cli_files "zqa|zqg|zqs"
            elif ((positional == 1)); then
                _zq7_cli_files "q7a|q7g|q7s"
            fi
            ;;
    esac
}

complete -F _zq7_cli zq7-cli
