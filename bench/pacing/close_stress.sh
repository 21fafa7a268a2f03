#!/usr/bin/env bash
# Closes the viewer's window (WM_DELETE_WINDOW, as a close box does) many times over and counts
# the closes that were lost: runs in which the program had not ended 10 seconds later. Each case
# starts a fresh viewer, plays a series and sends the close at a random moment 0-1.5 s after the
# click on Play:
#   idle     a 5-frame series at delay 0, over long before the close: the loop sleeps in its wait
#   0 10 100 a 3,000-frame 64x48 series playing at that delay when the close comes
# A lost close leaves the stacks of all threads (gdb) in the output folder; then a second close is
# sent, and the line says whether that one ended the program, before it is killed.
#
#   bench/pacing/close_stress.sh [--load] [--wm] [--cases "idle 0 10 100"] BUILD_DIR
#                                [runs per case] [output folder]
#
# --wm runs a window manager (openbox) on the X server, as on a desktop: the window is framed and
# given the focus.
# --load keeps all cores but one busy (one shell loop each) for the whole run; the loops are
# ended by their process ids when the script ends, however it ends, and each one also ends by
# itself once the script is gone.
set -euo pipefail
load=0
wm=0
cases="idle 0 10 100"
while [ $# -gt 0 ]; do
    case $1 in
    --load) load=1; shift ;;
    --wm) wm=1; shift ;;
    --cases) cases=$2; shift 2 ;;
    *) break ;;
    esac
done
build=$(cd "$1" && pwd)
runs=${2:-250}
out=${3:-$(mktemp -d)}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/xdrive.sh"
viewer=$build/src/app/pgmmovie
closer=$build/tools/xclosewindow
title=$XD_TITLE
work=$(mktemp -d)
pid=
wmpid=
busy=()
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
    if [ -n "$wmpid" ]; then kill "$wmpid" 2>/dev/null || true; wait "$wmpid" 2>/dev/null || true; fi
    local b
    for b in "${busy[@]}"; do kill "$b" 2>/dev/null || true; done
    for b in "${busy[@]}"; do wait "$b" 2>/dev/null || true; done
    xd_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

if [ "$load" -eq 1 ]; then
    parent=$$
    for _ in $(seq $(($(nproc) - 1))); do
        # Spins, and looks up now and then whether the script is still there: a script killed
        # with SIGKILL runs no trap, and its loops must not outlive it.
        bash -c 'while kill -0 "$1" 2>/dev/null; do for ((i = 0; i < 100000; i++)); do :; done; done' \
            busy "$parent" &
        busy+=($!)
    done
    echo "load: ${#busy[@]} busy loops (${busy[*]})"
fi

xd_start "$work"
if [ "$wm" -eq 1 ]; then
    xd_wm || exit 1
    wmpid=$XD_WM_PID XD_WM_PID=
fi
mkdir "$work/frames"
"$build/tools/pgmseries" "$work/frames" walk 3000 64 48 >/dev/null
"$build/tools/pgmseries" "$work/frames" short 5 64 48 >/dev/null
cd "$work/frames"

# click <window> <x> <y>, type_into <window> <x> <y> <text>: as xd_click and xd_type, but at a
# point of the window itself, which stays right when a window manager frames the window.
click() {
    xdotool mousemove --window "$1" --sync "$2" "$3" click 1
}
type_into() {
    click "$1" "$2" "$3"
    xdotool key ctrl+a BackSpace
    [ -z "$4" ] || xdotool type --delay 20 "$4"
}

# The number of seconds in a random moment of 0 to 1.5 s, to the millisecond.
moment() {
    local ms=$((RANDOM % 1500))
    printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

# ended <seconds>: whether the viewer ends within that time.
ended() {
    local i
    for i in $(seq $(($1 * 20))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    return 1
}

# one_run <case> <run>: 0 when the close ended the viewer, 1 when it was lost, 2 for no window,
# 3 when the close could not be sent.
one_run() {
    local kind=$1 run=$2 wid series delay status
    local started=0
    xd_viewer "$work/frames" "$work/viewer.log" "$viewer" || started=$?
    pid=$XD_APP XD_APP= wid=$XD_WID
    if [ "$started" -ne 0 ]; then
        cp "$work/viewer.log" "$out/nowindow-$kind-$run.txt"
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=
        return 2
    fi
    if [ "$kind" = idle ]; then series=short delay=0; else series=walk delay=$kind; fi
    type_into "$wid" 145 10 "$series"
    [ "$delay" = 100 ] || type_into "$wid" 145 35 "$delay"
    click "$wid" 230 35
    if [ "$kind" = idle ]; then
        # Five frames at delay 0 are over in a moment; the close finds the loop waiting.
        sleep 0.3
    fi
    sleep "$(moment)"
    if ! "$closer" "$wid"; then
        # No close was sent (the closer could not reach the server): nothing to count as lost.
        echo "case $kind run $run: the close could not be sent" >&2
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=
        return 3
    fi
    if ended 10; then
        status=0
        wait "$pid" || status=$?
        pid=
        if [ "$status" -ne 0 ]; then
            echo "case $kind run $run: ended with status $status" >&2
            cp "$work/viewer.log" "$out/status-$kind-$run.log"
        fi
        return 0
    fi
    gdb -p "$pid" -batch -ex "thread apply all bt" >"$out/lost-$kind-$run.txt" 2>&1 || true
    cp "$work/viewer.log" "$out/lost-$kind-$run.log"
    local mapped=no second=no
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && mapped=yes
    "$closer" "$wid" || true
    if ended 10; then second=yes; fi
    echo "case $kind run $run: lost (window still mapped: $mapped; a second close ended it: $second)" >&2
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    return 1
}

total=0
totalLost=0
summary=()
for kind in $cases; do
    lost=0
    done_runs=0
    for run in $(seq "$runs"); do
        result=0
        one_run "$kind" "$run" || result=$?
        case $result in
        0) done_runs=$((done_runs + 1)) ;;
        1) done_runs=$((done_runs + 1)); lost=$((lost + 1)) ;;
        2) echo "case $kind run $run: no window" >&2 ;;
        *) ;;
        esac
        if [ $((run % 50)) -eq 0 ]; then echo "case $kind: $lost lost in $run runs ($(date +%T))"; fi
    done
    total=$((total + done_runs))
    totalLost=$((totalLost + lost))
    summary+=("case $kind: $lost of $done_runs closes lost")
    echo "case $kind: $lost of $done_runs closes lost"
done
echo "----"
[ "$load" -eq 1 ] && echo "under load (${#busy[@]} busy loops on $(nproc) cores)"
[ "$wm" -eq 1 ] && echo "with a window manager (openbox)"
printf '%s\n' "${summary[@]}"
echo "all: $totalLost of $total closes lost (output in $out)"
