#!/usr/bin/env bash
# What the bash completion of vx40 offers after what was typed.
# test_completion.sh COMPLETION_SCRIPT
set -u
source "$1"
failures=0
# expect "WORDS TYPED|OFFERED" (the last word is the one being completed)
expect() {
    local typed=${1%%|*} wanted=${1#*|}
    read -ra COMP_WORDS <<<"$typed"
    [[ $typed == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vx40
    if [[ "${COMPREPLY[*]}" != "$wanted" ]]; then
        echo "'$typed': offered '${COMPREPLY[*]}', expected '$wanted'" >&2
        failures=$((failures + 1))
    fi
}
expect "vx40 |list info read write watch help"
expect "vx40 w|write watch"
expect "vx40 --simulate |list info read write watch help"
expect "vx40 info |1 2 3 4"
expect "vx40 read 2 |A B C D E F G H"
expect "vx40 write 1 c|C"
expect "vx40 watch 1 G |"
expect "vx40 watch 1 G --i|--interval"
expect "vx40 watch --interval |"
expect "vx40 watch --interval 100 |1 2 3 4"
expect "vx40 list --|--simulate --help --version --json"
expect "vx40 write 1 A --c|--config"
expect "vx40 help |list info read write watch"
expect "vx40 --v|--version"
exit $((failures > 0))
