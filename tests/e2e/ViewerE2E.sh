#!/usr/bin/env bash
# The viewer end to end, as a person uses it: on its own virtual X server, typing into its fields
# and pressing its buttons with real input. A six-frame series is played (screenshots during and
# after show the frames' own pixels in the pane), a missing file brings the warning box (and the
# last picture stays), and closing the window ends the program with status 0. A close request
# that comes while the warning box is open is kept: the window closes once the box is gone.
#
#   ViewerE2E.sh <pgmmovie> <pgmseries> <xclosewindow> <xdrive.sh>
set -euo pipefail
viewer=$1
series=$2
closer=$3
. "$4"

frames=6
work=$(mktemp -d)
pid=
cleanup() {
    xd_reap "$pid"
    rm -rf "$work"
}
trap cleanup EXIT
fail() { xd_fail "$work/viewer.log" "$*"; }

# The frame whose pixels the pane of a screenshot shows exactly (its red channel: the picture is
# gray), or 0 for none.
pane_frame() {
    convert "$1" -crop 320x200+0+80 +repage -channel R -separate +channel -depth 8 "pgm:$work/pane.pgm"
    local k
    for k in $(seq "$frames"); do
        if compare -metric AE "$work/pane.pgm" "$work/frames/walk$k.PGM" null: 2>/dev/null; then
            echo "$k"
            return
        fi
    done
    echo 0
}

xd_start "$work"
mkdir "$work/frames"
"$series" "$work/frames" walk "$frames" 320 200
cd "$work/frames"
xd_asan_x11
QT_QPA_PLATFORM=xcb "$viewer" >"$work/viewer.log" 2>&1 &
pid=$!
wid=$(xd_window "PGM Movie - Tolvane") || fail "the movie window did not appear"
sleep 0.3

# Play: series walk, 500 ms between frames, so that the first screenshot surely falls within.
xd_type "$wid" 145 10 walk
xd_type "$wid" 145 35 500
xd_click "$wid" 230 35
sleep 0.6
xd_shot "$wid" "$work/during.png"
during=$(pane_frame "$work/during.png")
[ "$during" -ge 1 ] && [ "$during" -lt "$frames" ] ||
    fail "while playing the pane shows frame '$during', not one of frames 1 to $((frames - 1))"
last=0
for _ in $(seq 50); do
    xd_shot "$wid" "$work/after.png"
    last=$(pane_frame "$work/after.png")
    [ "$last" -eq "$frames" ] && break
    sleep 0.2
done
[ "$last" -eq "$frames" ] || fail "after playing the pane shows frame '$last', not the last one"
sleep 1
xd_shot "$wid" "$work/after.png"
[ "$(pane_frame "$work/after.png")" -eq "$frames" ] || fail "the last frame did not stay on screen"
echo "ok: during playing frame $during, after playing frame $frames"

# Show of a missing file: the warning box, and the picture stays beside it.
xd_type "$wid" 145 60 nosuch
xd_click "$wid" 230 60
box=$(xd_window "Tolvane Message") || fail "no warning box for a missing file"
sleep 0.3
xd_shot "$box" "$work/warning.png"
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
xd_gone "Tolvane Message" || fail "the warning box did not close on Return"
sleep 0.3
xd_shot "$wid" "$work/behind.png"
[ "$(pane_frame "$work/behind.png")" -eq "$frames" ] || fail "the picture went with the failed Show"
echo "ok: warning box for a missing file"

# Closing the window ends the program, with status 0.
"$closer" "$wid" || fail "could not ask the window to close"
xd_ended "$pid" || fail "the program did not end when its window was closed"
pid=
[ "$XD_STATUS" -eq 0 ] || fail "the program ended with status $XD_STATUS"
echo "ok: closing the window ended the program with status 0"

# A close request while the warning box blocks the window: nothing closes under the box, and the
# window closes (status 0) as soon as the box is gone.
QT_QPA_PLATFORM=xcb "$viewer" >"$work/viewer.log" 2>&1 &
pid=$!
wid=$(xd_window "PGM Movie - Tolvane") || fail "the movie window did not appear again"
xd_type "$wid" 145 60 nosuch
xd_click "$wid" 230 60
box=$(xd_window "Tolvane Message") || fail "no warning box for a missing file"
"$closer" "$wid" || fail "could not ask the window to close"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended under its warning box"
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
xd_ended "$pid" || fail "a close asked for under the warning box was lost"
pid=
[ "$XD_STATUS" -eq 0 ] || fail "the program ended with status $XD_STATUS"
echo "ok: a close asked for under the warning box closed the window once the box was gone"
