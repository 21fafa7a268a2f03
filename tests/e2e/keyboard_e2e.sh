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
walk=$work/frames/walk # the series, walk1.PGM ...
mkdir -p "$shots"
cleanup() {
    xd_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { xd_fail "$work/viewer.log" "$*"; }
# shot <name>: the screen as a person would see it, for the shots folder. Each is taken once a
# check has seen the step's result on screen.
shot() {
    import -window root "$shots/$1.png"
}
# The number of the frame whose pixels the picture area shows, or 0 for none.
# moved <pane.pgm>: whether the top left of the picture area no longer shows that grab of it (the
# picture alone: the field's blinking cursor is no change). The new grab is in $XD_DIR/pane.pgm.
moved() {
    ! xd_pane_is "$wid" "$1"
}

xd_start "$work"
xd_wm
mkdir "$work/frames"
"$series" "$work/frames" walk "$frames" 320 200
"$series" "$work/frames" big 1 1600 1000
# The top left of the large picture, as much of it as shows beside its scroll bars.
convert "$work/frames/big1.PGM" -crop 300x180+0+0 +repage "$work/big-top.pgm"
cd "$work/frames"
xd_viewer "$work/frames" "$work/viewer.log" "$viewer" || fail "the movie window did not appear"
wid=$XD_WID
xd_until 20 xd_has_focus "$XD_TITLE" || fail "the window did not get the keyboard: $(xd_focused)"

# Series Name has the focus: type the series, Tab to Delay, a longer delay, Enter plays.
xdotool type --delay 30 walk
xd_key Tab ctrl+a BackSpace
xdotool type --delay 30 400
xd_key Return
xd_until 20 xd_pane_within "$wid" "$walk" 1 $((frames - 1)) || fail "no frame of the play on screen ($(xd_pane_frame "$wid" "$walk"))"
shot keyboard-playing
xd_until 20 xd_pane_within "$wid" "$walk" "$frames" "$frames" || fail "the play did not end on its last frame"
shot keyboard-ended
echo "ok: Enter in Delay played the series to its end"

# Enter again, then Escape stops it where it is: at a frame of this play before its last (the last
# is the previous play's too), and there it stays for longer than the rest of the play would take.
xd_key Return
xd_until 20 xd_pane_within "$wid" "$walk" 1 $((frames - 1)) || fail "no frame of the new play before Escape ($(xd_pane_frame "$wid" "$walk"))"
xd_key Escape
# A frame the play had under way as Escape came may still land: one delay (400 ms) on, the frame
# on screen is where the play stopped.
sleep 0.5
stopped=$(xd_pane_frame "$wid" "$walk")
[ "$stopped" -ge 1 ] && [ "$stopped" -lt "$frames" ] || fail "no frame of the new play before Escape ($stopped)"
# Stopped shows only as nothing changing: for longer than the rest of the play would take.
sleep $(((frames * 400) / 1000 + 1))
[ "$(xd_pane_frame "$wid" "$walk")" -eq "$stopped" ] || fail "Escape did not stop the play"
shot keyboard-stopped
echo "ok: Escape stopped the play at frame $stopped"

# Tab to PGM Name, a missing file: the warning box comes over the window and takes the keys.
xd_key Tab
xdotool type --delay 30 nosuch
xd_key Return
box=$(xd_window "Tolvane Message") || fail "no warning box for a missing file"
xd_until 20 xd_has_focus "Tolvane Message" || fail "the warning box did not get the keyboard: $(xd_focused)"
shot keyboard-warning
eval "$(xdotool getwindowgeometry --shell "$box")"
bx=$X by=$Y bw=$WIDTH
eval "$(xdotool getwindowgeometry --shell "$wid")"
# Over its window: the box's middle lies within the window's width.
[ $((bx + bw / 2)) -ge "$X" ] && [ $((bx + bw / 2)) -le $((X + WIDTH)) ] || fail "the box is not over its window"
xd_key Return
xd_gone "Tolvane Message" || fail "Enter did not close the warning box"
xd_until 20 xd_pane_within "$wid" "$walk" "$stopped" "$stopped" || fail "the picture went with the failed Show"
echo "ok: warning box over the window, closed with Enter"

# A file that is there: Enter shows it.
xd_key ctrl+a BackSpace
xdotool type --delay 30 walk2
xd_key Return
xd_until 20 xd_pane_within "$wid" "$walk" 2 2 || fail "Enter in PGM Name did not show walk2"
# Tab goes on to the buttons, Play, Stop, Show: Space on Show shows the field's file.
xd_key ctrl+a BackSpace
xdotool type --delay 30 walk5
xd_key Tab Tab Tab
shot keyboard-focus-on-show
xd_key space
xd_until 20 xd_pane_within "$wid" "$walk" 5 5 || fail "Space on the focused Show button did not show walk5"
echo "ok: Enter in PGM Name and Space on Show showed their files"

# The large picture: shown from the keyboard; the session is over, and the wheel (the only use of
# the pointer) scrolls it, at 1:1 and at 2x.
xd_key shift+Tab shift+Tab shift+Tab ctrl+a BackSpace
xdotool type --delay 30 big1
xd_key Return
xd_until 20 xd_pane_is "$wid" "$work/big-top.pgm" || fail "Enter in PGM Name did not show big1"
shot keyboard-large
cp "$XD_DIR/pane.pgm" "$work/top.pgm"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --sync $((X + 150)) $((Y + 200))
xdotool click --repeat 6 --delay 50 5
xd_until 20 moved "$work/top.pgm" || fail "the wheel did not scroll the large picture"
shot large-scrolled
cp "$XD_DIR/pane.pgm" "$work/scrolled.pgm"
xd_key ctrl+plus
xd_until 20 moved "$work/scrolled.pgm" || fail "Ctrl+Plus did not zoom the large picture"
cp "$XD_DIR/pane.pgm" "$work/zoomed.pgm"
xdotool click --repeat 6 --delay 50 5
xdotool keydown shift click --repeat 2 --delay 50 5 keyup shift
xd_until 20 moved "$work/zoomed.pgm" || fail "the wheel did not scroll the zoomed picture"
shot large-2x-scrolled
echo "ok: a large picture shown, scrolled and zoomed"

xd_key ctrl+w
xd_ended "$XD_APP" || fail "Ctrl+W did not end the program"
XD_APP=
[ "$XD_STATUS" -eq 0 ] || fail "the program ended with status $XD_STATUS"
echo "ok: Ctrl+W closed the window, status 0"
