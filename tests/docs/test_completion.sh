#!/usr/bin/env bash
# What the bash completion of vx40 offers after what was typed.
# test_completion.sh COMPLETION_SCRIPT [VX40]
# With VX40, the program, the locations of a simulated rack are offered too.
set -u
source "$1"
failures=0
# offered TYPED WANTED HOW WORDS...: what the completion offers for the line
# TYPED split into WORDS (the last one is the one being completed).
offered() {
    local typed=$1 wanted=$2 how=$3
    shift 3
    COMP_LINE=$typed
    COMP_POINT=${#typed}
    COMP_WORDS=("$@")
    [[ $typed == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vx40
    if [[ "${COMPREPLY[*]}" != "$wanted" ]]; then
        echo "'$typed'$how: offered '${COMPREPLY[*]}', expected '$wanted'" >&2
        failures=$((failures + 1))
    fi
}
# expect "WORDS TYPED|OFFERED", the words split at blanks only
expect() {
    local words
    read -ra words <<<"${1%%|*}"
    offered "${1%%|*}" "${1#*|}" "" "${words[@]}"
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
expect "vx40 list --|--simulate --trace --help --version --json"
expect "vx40 write 1 A --c|--codes --config --card"
expect "vx40 help |list info read write watch"
expect "vx40 --v|--version"
expect "vx40 --t|--trace"
# The rig's options, each with its verbs only.
expect "vx40 watch --d|--duration --digits"
expect "vx40 watch 1:A --re|--reconnect"
expect "vx40 watch --simulate-o|--simulate-outage="
expect "vx40 write 1 E --co|--codes --config"
expect "vx40 read 1 A --|--simulate --trace --help --version --json --digits --card"
expect "vx40 list --c|"
expect "vx40 watch --digits |"
expect "vx40 watch --duration 15m |1 2 3 4"
# Several slots: CARD:SLOT, then the card of the next one.
expect "vx40 watch 1:|1:A 1:B 1:C 1:D 1:E 1:F 1:G 1:H"
expect "vx40 watch 2:c|2:C"
expect "vx40 watch sim:2:|sim:2:A sim:2:B sim:2:C sim:2:D sim:2:E sim:2:F sim:2:G sim:2:H"
expect "vx40 watch 1:A |1: 2: 3: 4:"
expect "vx40 watch 1:A 2:B --csv |1: 2: 3: 4:"
expect "vx40 watch 1 A |"
# --card LOCATION stands for the CARD: the slots come next.
expect "vx40 read --card usb:1-2 |A B C D E F G H"
expect "vx40 read --card usb:1-2 A |"
expect "vx40 info --card usb:1-2 |"
expect "vx40 watch --card sim:2 A |A B C D E F G H"

# The locations of the cards: the USB devices of the udev rule's ids, read
# from sysfs without opening a card.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdev() { mkdir -p "$tree/devices/$1" && echo "$2" >"$tree/devices/$1/idVendor" && echo "$3" >"$tree/devices/$1/idProduct"; }
mkdev 1-2 04b4 8613
mkdev 1-2.4 04b4 8613
mkdev 3-1 046d c52b
mkdev usb1 1d6b 0002
printf '%s\n' 'SUBSYSTEM=="usb", ENV{DEVTYPE}=="usb_device", ATTR{idVendor}=="04b4", ATTR{idProduct}=="8613", MODE="0660"' >"$tree/60-vx40.rules"
_VX40_SYSFS=$tree/devices _VX40_RULES=$tree/60-vx40.rules
expect "vx40 read --card |usb:1-2 usb:1-2.4"
expect "vx40 read --card usb:1-2.|usb:1-2.4"
_VX40_RULES=$tree/none
expect "vx40 read --card |"
if (($# > 1)); then
    PATH=$(dirname "$2"):$PATH
    expect "vx40 --simulate info --card |sim:1 sim:2"
    expect "vx40 --simulate=ML11-16-24;MQ31;MR21-20 watch --card sim:|sim:1 sim:2 sim:3"
fi

# In an interactive shell, bash splits the words at ':' too (COMP_WORDBREAKS),
# and bash-completion joins them again: what is offered is what follows the
# last ':' typed.
bash_completion=/usr/share/bash-completion/bash_completion
if [[ -r $bash_completion ]]; then
    source "$bash_completion"
    expect_split() {
        local typed=${1%%|*} words
        read -ra words <<<"${typed//:/ : }"
        offered "$typed" "${1#*|}" " (split at ':')" "${words[@]}"
    }
    expect_split "vx40 watch 1:|A B C D E F G H"
    expect_split "vx40 watch 1:A 2:c|C"
    expect_split "vx40 watch 1:A |1: 2: 3: 4:"
    _VX40_RULES=$tree/60-vx40.rules
    expect_split "vx40 read --card usb:1-2.|1-2.4"
    expect_split "vx40 read --card usb:1-2.4 |A B C D E F G H"
    expect_split "vx40 watch --i|--interval"
else
    echo "no $bash_completion: the cases of words split at ':' are left out"
fi
exit $((failures > 0))
