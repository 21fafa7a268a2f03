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
walk=$work/frames/walk # the series, walk1.PGM ...
cleanup() {
    xd_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { xd_fail "$work/viewer.log" "$*"; }

xd_start "$work"
mkdir "$work/frames"
"$series" "$work/frames" walk "$frames" 320 200
xd_viewer "$work/frames" "$work/viewer.log" "$viewer" || fail "the movie window did not appear"
wid=$XD_WID

# Play: series walk, 500 ms between frames, so that the first screenshot surely falls within.
xd_type "$wid" 145 10 walk
xd_type "$wid" 145 35 500
xd_click "$wid" 230 35
xd_until 20 xd_pane_within "$XD_WID" "$walk" 1 $((frames - 1)) ||
    fail "while playing the pane shows frame '$(xd_pane_frame "$XD_WID" "$walk")', not one of frames 1 to $((frames - 1))"
during=$(xd_pane_frame "$XD_WID" "$walk")
xd_until 20 xd_pane_within "$XD_WID" "$walk" "$frames" "$frames" || fail "after playing the pane shows frame '$(xd_pane_frame "$XD_WID" "$walk")', not the last one"
# A play that went on (or round again) would leave the last frame within two of its delays.
sleep 1
[ "$(xd_pane_frame "$XD_WID" "$walk")" -eq "$frames" ] || fail "the last frame did not stay on screen"
echo "ok: during playing frame $during, after playing frame $frames"

# Show of a missing file: the warning box, and the picture stays beside it.
xd_type "$wid" 145 60 nosuch
xd_click "$wid" 230 60
box=$(xd_window "Tolvane Message") || fail "no warning box for a missing file"
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
xd_gone "Tolvane Message" || fail "the warning box did not close on Return"
# The window repaints where the box was: wait for the picture there.
xd_until 20 xd_pane_within "$XD_WID" "$walk" "$frames" "$frames" || fail "the picture went with the failed Show"
echo "ok: warning box for a missing file"

# Closing the window ends the program, with status 0.
"$closer" "$wid" || fail "could not ask the window to close"
xd_ended "$XD_APP" || fail "the program did not end when its window was closed"
XD_APP=
[ "$XD_STATUS" -eq 0 ] || fail "the program ended with status $XD_STATUS"
echo "ok: closing the window ended the program with status 0"

# A close request while the warning box blocks the window: nothing closes under the box, and the
# window closes (status 0) as soon as the box is gone.
xd_viewer "$work/frames" "$work/viewer.log" "$viewer" || fail "the movie window did not appear again"
wid=$XD_WID
xd_type "$wid" 145 60 nosuch
xd_click "$wid" 230 60
box=$(xd_window "Tolvane Message") || fail "no warning box for a missing file"
"$closer" "$wid" || fail "could not ask the window to close"
# A close that the program took at once would have ended it well within this time.
sleep 0.5
kill -0 "$XD_APP" 2>/dev/null || fail "the program ended under its warning box"
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
xd_ended "$XD_APP" || fail "a close asked for under the warning box was lost"
XD_APP=
[ "$XD_STATUS" -eq 0 ] || fail "the program ended with status $XD_STATUS"
echo "ok: a close asked for under the warning box closed the window once the box was gone"
