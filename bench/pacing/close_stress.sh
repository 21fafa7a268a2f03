#!/usr/bin/env bash
# Closes the viewer's window (WM_DELETE_WINDOW, as a close box does) while it plays, many times
# over, and counts the runs in which the program had not ended 10 seconds later. A run that hangs
# leaves the stacks of all its threads (gdb) in the output folder before it is killed.
#
#   bench/pacing/close_stress.sh BUILD_DIR [runs] [output folder]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-480}
out=${3:-$(mktemp -d)}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/xdrive.sh"
viewer=$build/src/app/pgmmovie
closer=$build/tools/xclosewindow
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
    xd_stop
    rm -rf "$work"
}
trap cleanup EXIT
xd_start "$work"
mkdir "$work/frames"
"$build/tools/pgmseries" "$work/frames" walk 100 640 480
cd "$work/frames"

hung=0
for run in $(seq "$runs"); do
    QT_QPA_PLATFORM=xcb "$viewer" >"$work/viewer.log" 2>&1 &
    pid=$!
    if ! wid=$(xd_window "PGM Movie - Tolvane"); then
        echo "run $run: no window" >&2
        cp "$work/viewer.log" "$out/nowindow-$run.txt"
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=
        continue
    fi
    xd_type "$wid" 145 10 walk
    xd_click "$wid" 230 35
    # Anywhere from the click to the tenth frame at the field's delay of 100 ms.
    sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
    "$closer" "$wid" || true
    ended=0
    for _ in $(seq 100); do
        if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
        sleep 0.1
    done
    if [ "$ended" -eq 0 ]; then
        hung=$((hung + 1))
        echo "run $run: still running 10 s after the close" >&2
        gdb -p "$pid" -batch -ex "thread apply all bt" >"$out/hang-$run.txt" 2>&1 || true
        cp "$work/viewer.log" "$out/hang-$run.log"
        kill -9 "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
    pid=
done
echo "close while playing: $hung of $runs runs had not ended 10 s after the close"
