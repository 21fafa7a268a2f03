#!/usr/bin/env bash
# The player and its timeline end to end, under openbox on a virtual X server of its own, with real
# input: a series played with the Play button ends on its last frame; a drag along the timeline
# (button down, the pointer moved in steps, button up) shows the frames under the pointer as it
# goes and stays on the last; Ctrl+G answered goes to a frame; J plays in reverse down to the
# first frame. Each frame on screen is checked against its file; screenshots go to <shots>.
#
#   timeline_e2e.sh <pgmmovie> <pgmseries> <xdrive.sh> <shots>
set -euo pipefail
viewer=$1
series=$2
. "$3"
shots=$4

frames=12
work=$(mktemp -d)
mkdir -p "$shots"
cleanup() {
    xd_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { xd_fail "$work/viewer.log" "$*"; }
# The frame the picture area shows exactly, 0 for none.
pane_frame() {
    xd_pane_frame "$wid" "$work/frames/walk"
}
# Waits up to 3 s for frame $1 on screen.
expect_frame() {
    local got=0 i
    for i in $(seq 30); do
        got=$(pane_frame)
        [ "$got" -eq "$1" ] && return 0
        sleep 0.1
    done
    cp "$work/win.png" "$shots/timeline-failed.png" 2>/dev/null || true
    fail "$2: the pane shows frame $got, not $1"
}

xd_start "$work"
xd_wm
mkdir "$work/frames"
"$series" "$work/frames" walk "$frames" 320 200
xd_viewer "$work/frames" "$work/viewer.log" "$viewer" || fail "the movie window did not appear"
wid=$XD_WID
# Under a window manager the client window sits inside its frame: its place on the screen is the
# X server's absolute corner.
read -r wx wy ww wh <<<"$(xd_geometry "$wid")"
click() { xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1; }
field() {
    click "$1" "$2"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$3"
}

# The timeline's track, as ZafTimeline lays it out: 6 pixels in from each side, its middle a few
# pixels below the row's top; frame k's mark lies evenly between the ends.
line_top=$((wh - XD_STATUS_HEIGHT - XD_TIMELINE_HEIGHT))
track_y=$((wy + line_top + 6))
mark() { echo $((wx + 6 + ((($1 - 1) * (ww - 13)) + (frames - 1) / 2) / (frames - 1))); }

field 145 10 walk
field 145 35 50
click 230 35
expect_frame "$frames" "the play from the Play button"
xd_shot "$wid" "$shots/timeline-played.png"
echo "ok: Play played the series to its last frame"

# Scrub: button down at frame 3, the pointer moved in steps to frame 9, each frame on the way shown
# while the button is still down; up at frame 9.
xdotool mousemove --sync "$(mark 3)" "$track_y" mousedown 1
expect_frame 3 "the press on the timeline"
for k in 5 7 9; do
    for step in 1 2 3 4; do
        x=$(($(mark $((k - 2))) + ($(mark "$k") - $(mark $((k - 2)))) * step / 4))
        xdotool mousemove --sync "$x" "$track_y"
        sleep 0.03
    done
    expect_frame "$k" "dragging to frame $k"
done
xd_shot "$wid" "$shots/timeline-dragging.png"
xdotool mouseup 1
sleep 0.3
[ "$(pane_frame)" -eq 9 ] || fail "the frame left by the drag went"
echo "ok: the drag along the timeline showed frames 3, 5, 7 and 9 under the pointer"

# Ctrl+G (the timeline has the focus since the click): the dialog, a number, Enter.
xd_key ctrl+g
dialog=$(xd_window "Go to frame - Tolvane") || fail "Ctrl+G opened no dialog"
sleep 0.3
xd_key ctrl+a BackSpace
xdotool type --delay 30 4
xd_shot "$dialog" "$shots/timeline-goto.png"
xd_key Return
xd_gone "Go to frame - Tolvane" || fail "Enter did not close Go to frame"
expect_frame 4 "Go to frame 4"
echo "ok: Ctrl+G went to frame 4"

# End, then J: in reverse from the last frame down to the first, where the play ends.
click "$((ww / 2))" "$((line_top + 6))"
xd_key End
expect_frame "$frames" "End"
xd_key j
seen=()
end=$((SECONDS + 3))
while [ "$SECONDS" -lt "$end" ]; do
    f=$(pane_frame)
    [ "$f" -eq 0 ] || [ "${#seen[@]}" -gt 0 ] && [ "$f" -eq "${seen[-1]}" ] || seen+=("$f")
    [ "$f" -eq 1 ] && break
done
for ((i = 1; i < ${#seen[@]}; ++i)); do
    [ "${seen[i]}" -lt "${seen[i - 1]}" ] || fail "J did not play in reverse: frames seen ${seen[*]}"
done
[ "${#seen[@]}" -ge 3 ] || fail "too few frames of the reverse play seen: ${seen[*]}"
expect_frame 1 "the reverse play's end"
xd_shot "$wid" "$shots/timeline-reversed.png"
echo "ok: J played in reverse to frame 1 (frames seen: ${seen[*]})"

xd_key ctrl+w
xd_ended "$XD_APP" || fail "Ctrl+W did not end the program"
XD_APP=
[ "$XD_STATUS" -eq 0 ] || fail "the program ended with status $XD_STATUS"
echo "ok: closed with status 0"
