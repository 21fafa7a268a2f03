#!/usr/bin/env bash
# Opening and viewing with the pointer and the window manager, under openbox on a virtual X server
# of its own, with real input: a folder dragged from another program (xdragsource) and dropped on
# the window plays its series from its first frame; F11 makes the window cover the screen with the
# picture centred on black, and Escape gives it back its size; a left-button drag pans a picture
# larger than the window; Ctrl+O opens the open dialog (Qt's own, there being no desktop theme),
# where a path typed and Enter show that file. Screenshots of the steps go to <shots>.
#
#   open_e2e.sh <pgmmovie> <pgmseries> <xdragsource> <xdrive.sh> <shots>
set -euo pipefail
viewer=$1
series=$2
source=$3
. "$4"
shots=$5

frames=3
work=$(mktemp -d)
mkdir -p "$shots"
rm -f "$shots/open-failed.png"
drag=
cleanup() {
    xd_reap "$drag"
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    [ ! -s "$work/drag.log" ] || { echo "--- drag source output" >&2; cat "$work/drag.log" >&2; }
    import -window root "$shots/open-failed.png" 2>/dev/null || true
    xd_fail "$work/viewer.log" "$*"
}
shot() {
    import -window root "$shots/$1.png"
}
# click_at <x> <y>: a left click at that point of the viewer's client area.
click_at() {
    local x y
    read -r x y _ _ <<<"$(xd_geometry "$wid")"
    xdotool mousemove --sync $((x + $1)) $((y + $2)) click 1
}

xd_start "$work"
xd_wm
mkdir "$work/frames" "$work/start"
"$series" "$work/frames" walk "$frames" 320 200
# The viewer starts in a folder of its own, so that nothing there is the series by chance.
xd_viewer "$work/start" "$work/viewer.log" "$viewer" || fail "the movie window did not appear"
wid=$XD_WID
xd_until 20 xd_has_focus "$XD_TITLE" || fail "the window did not get the keyboard: $(xd_focused)"

# --- A folder dropped from another program.
# A long delay, so that the first frame stays on screen long enough to be seen there.
xd_key Tab ctrl+a BackSpace
xdotool type --delay 30 1500
"$source" "$work/frames" >"$work/drag.log" 2>&1 &
drag=$!
swid=$(xd_window "Drag Source") || fail "the drag source's window did not appear"
# Apart from each other: the source at the top left, the viewer to its right.
xdotool windowmove --sync "$swid" 0 0
xdotool windowmove --sync "$wid" 200 0
read -r sx sy _ _ <<<"$(xd_geometry "$swid")"
read -r vx vy vw vh <<<"$(xd_geometry "$wid")"
# Press on the source; moves in steps, as a hand drags, first within the source (past Qt's start
# distance), then over the viewer's picture area, and the release there.
xdotool mousemove --sync $((sx + 40)) $((sy + 40)) mousedown 1
for step in 1 2 3 4 5; do
    xdotool mousemove --sync $((sx + 40 + step * 6)) $((sy + 40))
    sleep 0.05
done
for step in 1 2 3 4 5; do
    xdotool mousemove --sync $((vx + step * 30)) $((vy + XD_PICTURE_TOP + step * 20))
    sleep 0.1
done
xdotool mouseup 1
xd_until 20 xd_pane_is "$wid" "$work/frames/walk1.PGM" || fail "the dropped folder's first frame is not on screen ($(xd_pane "$wid" "$work"/frames/walk[1-3].PGM))"
shot drop-first-frame
dropped() {
    grep -q '^drop: ' "$work/drag.log"
}
xd_until 20 dropped || fail "the drag did not end with the release"
grep -q '^drop: copy$' "$work/drag.log" || fail "the window did not take the drop as a copy"
xd_until 20 xd_pane_is "$wid" "$work/frames/walk$frames.PGM" || fail "the dropped folder did not play to its last frame"
echo "ok: a folder dropped from another program played from its first frame to its last"
shot drop-played

# --- Fullscreen and back. The window takes the keys again (the source had them for the drag).
xdotool windowactivate --sync "$wid"
xd_until 20 xd_has_focus "$XD_TITLE" || fail "the window did not get the keyboard back: $(xd_focused)"
read -r sw sh <<<"$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')"
read -r _ _ vw vh <<<"$(xd_geometry "$wid")"
# size_is <width> <height>: whether the window's client area has that size, as the X server says.
size_is() {
    local w h
    w=$(xwininfo -id "$wid" | awk '/Width:/ { print $2 }')
    h=$(xwininfo -id "$wid" | awk '/Height:/ { print $2 }')
    [ "$w" = "$1" ] && [ "$h" = "$2" ]
}
# The picture centred on black: the screen's corners black, and the frame whole in the middle.
fw=$(identify -format '%w' "$work/frames/walk$frames.PGM")
fh=$(identify -format '%h' "$work/frames/walk$frames.PGM")
centred() {
    import -window root "$work/screen.png"
    local corner
    for corner in 0,0 $((sw - 1)),0 0,$((sh - 1)) $((sw - 1)),$((sh - 1)) $((sw / 2)),5 5,$((sh / 2)); do
        [ "$(convert "$work/screen.png" -format "%[fx:int(255*(p{$corner}.r+p{$corner}.g+p{$corner}.b))]" info:)" = 0 ] ||
            return 1
    done
    convert "$work/screen.png" -crop "${fw}x${fh}+$(((sw - fw) / 2))+$(((sh - fh) / 2))" +repage \
        -channel R -separate +channel -depth 8 "pgm:$work/middle.pgm"
    compare -metric AE "$work/middle.pgm" "$work/frames/walk$frames.PGM" null: 2>/dev/null
}
xd_key F11
xd_until 20 size_is "$sw" "$sh" || fail "F11 did not make the window cover the screen ($(xwininfo -id "$wid" | grep -E 'Width|Height' | tr -s ' \n' ' '))"
xd_until 20 centred || fail "fullscreen, the picture is not centred on black"
shot fullscreen
xd_key Escape
xd_until 20 size_is "$vw" "$vh" || fail "Escape did not give the window back its size ${vw}x$vh"
xd_until 20 xd_pane_is "$wid" "$work/frames/walk$frames.PGM" || fail "after fullscreen, the picture is not back in its place"
shot fullscreen-left
echo "ok: F11 covered the screen with the picture centred on black; Escape gave back ${vw}x$vh"

# --- A picture larger than the window, panned by a drag with the left button.
"$series" "$work/frames" big 1 1600 1000
# The top left of the picture, as much of it as shows beside the scroll bars, and the part a drag
# of (-200, -150) brings there.
convert "$work/frames/big1.PGM" -crop 300x180+0+0 +repage "$work/big-top.pgm"
convert "$work/frames/big1.PGM" -crop 300x180+200+150 +repage "$work/big-panned.pgm"
# PGM Name's field.
click_at 145 60
xd_key ctrl+a BackSpace
xdotool type --delay 20 "$work/frames/big1"
xd_key Return
xd_until 20 xd_pane_is "$wid" "$work/big-top.pgm" || fail "Show did not show big1 at its top left"
shot pan-before
read -r vx vy _ _ <<<"$(xd_geometry "$wid")"
xdotool mousemove --sync $((vx + 250)) $((vy + 250)) mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync $((vx + 250 - step * 20)) $((vy + 250 - step * 15))
    sleep 0.05
done
xdotool mouseup 1
xd_until 20 xd_pane_is "$wid" "$work/big-panned.pgm" ||
    fail "a drag of (-200, -150) did not bring the picture's part at (200, 150) to the top left"
shot pan-after
echo "ok: a left-button drag panned the large picture by the pointer's way"

# --- Ctrl+O through the open dialog (Qt's own, with no desktop theme): the path typed, Enter.
unset QT_QPA_PLATFORMTHEME
xdotool windowactivate --sync "$wid"
xd_key ctrl+o
dialog=$(xd_window "Open a picture") || fail "Ctrl+O brought no open dialog"
xd_until 20 xd_has_focus "Open a picture" || fail "the open dialog did not get the keyboard: $(xd_focused)"
shot open-dialog
xdotool type --delay 20 "$work/frames/walk2.PGM"
xd_key Return
xd_gone "Open a picture" || fail "Enter did not close the open dialog"
xd_until 20 xd_pane_is "$wid" "$work/frames/walk2.PGM" || fail "the file chosen in the dialog is not on screen"
shot open-chosen
echo "ok: Ctrl+O, a path typed into the dialog and Enter showed that file"
