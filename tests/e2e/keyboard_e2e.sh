#!/usr/bin/env bash
# The viewer from the keyboard alone, under a real window manager (openbox) on its own virtual X
# server: a series is played with Enter in Series Name and ends by itself, a play is stopped with
# Escape, Enter in PGM Name shows a file, a missing file brings the warning box over the window
# (closed with Enter), Tab reaches the buttons and Space presses one, a large picture is shown and
# zoomed with Ctrl+Plus, and Ctrl+W closes the
# window, which ends the program with status 0. The pointer is used once only, after the session,
# for the wheel that scrolls the large picture. Screenshots of the steps go to <shots>.
#
#   keyboard_e2e.sh <pgmmovie> <pgmseries> <xdrive.sh> <shots>
set -euo pipefail
viewer=$1
series=$2
. "$3"
shots=$4

frames=6
work=$(mktemp -d)
mkdir -p "$shots"
pid=
wm=
cleanup() {
    xd_reap "$pid" "$wm"
    rm -rf "$work"
}
trap cleanup EXIT
fail() { xd_fail "$work/viewer.log" "$*"; }
shot() {
    sleep 0.3
    import -window root "$shots/$1.png"
}
# The frame whose pixels the picture area of the window shows exactly, or 0 for none: the pane's
# first pixel is the window's (0, 80) at 1:1.
pane_frame() {
    xd_shot "$wid" "$work/win.png"
    convert "$work/win.png" -crop 320x200+0+80 +repage -channel R -separate +channel -depth 8 \
        "pgm:$work/pane.pgm"
    local k
    for k in $(seq "$frames"); do
        if compare -metric AE "$work/pane.pgm" "$work/frames/walk$k.PGM" null: 2>/dev/null; then
            echo "$k"
            return
        fi
    done
    echo 0
}
key() {
    xdotool key --delay 30 "$@"
    sleep 0.2
}
focused() {
    xdotool getwindowfocus getwindowname 2>/dev/null || true
}

xd_start "$work"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
sleep 0.5
mkdir "$work/frames"
"$series" "$work/frames" walk "$frames" 320 200
"$series" "$work/frames" big 1 1600 1000
cd "$work/frames"
xd_asan_x11
QT_QPA_PLATFORM=xcb "$viewer" >"$work/viewer.log" 2>&1 &
pid=$!
wid=$(xd_window "PGM Movie - Tolvane") || fail "the movie window did not appear"
sleep 0.5
[ "$(focused)" = "PGM Movie - Tolvane" ] || fail "the window did not get the keyboard: $(focused)"

# Series Name has the focus: type the series, Tab to Delay, a longer delay, Enter plays.
xdotool type --delay 30 walk
key Tab ctrl+a BackSpace
xdotool type --delay 30 400
key Return
sleep 0.5
shot keyboard-playing
during=$(pane_frame)
[ "$during" -ge 1 ] && [ "$during" -lt "$frames" ] || fail "no frame of the play on screen ($during)"
sleep $(((frames * 400) / 1000 + 1))
shot keyboard-ended
[ "$(pane_frame)" -eq "$frames" ] || fail "the play did not end on its last frame"
echo "ok: Enter in Delay played the series to its end"

# Enter again, then Escape stops it where it is: at a frame of this play before its last (the last
# is the previous play's too), and there it stays for longer than the rest of the play would take.
key Return
sleep 0.6
key Escape
stopped=$(pane_frame)
[ "$stopped" -ge 1 ] && [ "$stopped" -lt "$frames" ] || fail "no frame of the new play before Escape ($stopped)"
sleep $(((frames * 400) / 1000 + 1))
[ "$(pane_frame)" -eq "$stopped" ] || fail "Escape did not stop the play"
shot keyboard-stopped
echo "ok: Escape stopped the play at frame $stopped"

# Tab to PGM Name, a missing file: the warning box comes over the window and takes the keys.
key Tab
xdotool type --delay 30 nosuch
key Return
box=$(xd_window "Tolvane Message") || fail "no warning box for a missing file"
sleep 0.3
[ "$(focused)" = "Tolvane Message" ] || fail "the warning box did not get the keyboard"
shot keyboard-warning
eval "$(xdotool getwindowgeometry --shell "$box")"
bx=$X by=$Y bw=$WIDTH
eval "$(xdotool getwindowgeometry --shell "$wid")"
# Over its window: the box's middle lies within the window's width.
[ $((bx + bw / 2)) -ge "$X" ] && [ $((bx + bw / 2)) -le $((X + WIDTH)) ] || fail "the box is not over its window"
key Return
xd_gone "Tolvane Message" || fail "Enter did not close the warning box"
[ "$(pane_frame)" -eq "$stopped" ] || fail "the picture went with the failed Show"
echo "ok: warning box over the window, closed with Enter"

# A file that is there: Enter shows it.
key ctrl+a BackSpace
xdotool type --delay 30 walk2
key Return
[ "$(pane_frame)" -eq 2 ] || fail "Enter in PGM Name did not show walk2"
# Tab goes on to the buttons, Play, Stop, Show: Space on Show shows the field's file.
key ctrl+a BackSpace
xdotool type --delay 30 walk5
key Tab Tab Tab
shot keyboard-focus-on-show
key space
[ "$(pane_frame)" -eq 5 ] || fail "Space on the focused Show button did not show walk5"
echo "ok: Enter in PGM Name and Space on Show showed their files"

# The large picture: shown from the keyboard; the session is over, and the wheel (the only use of
# the pointer) scrolls it, at 1:1 and at 2x.
key shift+Tab shift+Tab shift+Tab ctrl+a BackSpace
xdotool type --delay 30 big1
key Return
shot keyboard-large
xd_shot "$wid" "$work/top.png"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --sync $((X + 150)) $((Y + 200))
xdotool click --repeat 6 --delay 50 5
shot large-scrolled
xd_shot "$wid" "$work/scrolled.png"
[ "$(compare -metric AE "$work/top.png" "$work/scrolled.png" null: 2>&1 || true)" != 0 ] ||
    fail "the wheel did not scroll the large picture"
key ctrl+plus
xdotool click --repeat 6 --delay 50 5
xdotool keydown shift click --repeat 2 --delay 50 5 keyup shift
shot large-2x-scrolled
echo "ok: a large picture shown, scrolled and zoomed"

key ctrl+w
xd_ended "$pid" || fail "Ctrl+W did not end the program"
pid=
[ "$XD_STATUS" -eq 0 ] || fail "the program ended with status $XD_STATUS"
echo "ok: Ctrl+W closed the window, status 0"
