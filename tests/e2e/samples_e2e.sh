#!/usr/bin/env bash
# Seeing the samples in the real viewer, on its own virtual X server with real input: a window
# dragged with the right button on an 8-bit ramp darkens its dark end and brightens its bright
# end, a colour map chosen by its key shows colours, and the histogram beside the picture leaves
# the picture where it was.
#
#   samples_e2e.sh <pgmmovie> <xdrive.sh>
set -euo pipefail
viewer=$1
. "$2"

work=$(mktemp -d)
pid=
cleanup() {
    xd_reap "$pid"
    rm -rf "$work"
}
trap cleanup EXIT
fail() { xd_fail "$work/viewer.log" "$*"; }

# The red, green and blue of the window's pixel at the picture's column x, row 40 (the picture's
# first pixel is the window's (0, 80)).
pixel() {
    convert "$1" -crop 1x1+"$2"+120 +repage -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}
red() { pixel "$1" "$2" | cut -d' ' -f1; }

xd_start "$work"
cd "$work"
# Column x has the value x.
pgmramp -lr 256 100 >ramp.pgm

xd_asan_x11
QT_QPA_PLATFORM=xcb "$viewer" ramp.pgm >"$work/viewer.log" 2>&1 &
pid=$!
wid=$(xd_window "PGM Movie - Tolvane") || fail "the movie window did not appear"
xdotool windowsize "$wid" 560 300
sleep 0.5
xd_shot "$wid" "$work/before.png"
[ "$(pixel "$work/before.png" 100)" = "100 100 100" ] || fail "column 100 is $(pixel "$work/before.png" 100), not its byte"
echo "ok: the ramp shown as its bytes stand"

# A right-button drag 100 pixels to the left narrows the window.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --sync $((X + 150)) $((Y + 120)) mousedown 3
xdotool mousemove --sync $((X + 100)) $((Y + 120))
xdotool mousemove --sync $((X + 50)) $((Y + 120)) mouseup 3
sleep 0.5
xd_shot "$wid" "$work/dragged.png"
dark=$(red "$work/dragged.png" 50)
bright=$(red "$work/dragged.png" 200)
[ "$dark" -lt 50 ] && [ "$bright" -gt 200 ] || fail "after the drag columns 50 and 200 show $dark and $bright"
echo "ok: a right-button drag narrowed the window ($dark at 50, $bright at 200)"

# Ctrl+M twice: inverted, then viridis; then the histogram beside the picture.
xdotool key --window "$wid" ctrl+m ctrl+m ctrl+h
sleep 0.5
xd_shot "$wid" "$work/mapped.png"
read -r r g b <<<"$(pixel "$work/mapped.png" 127)"
[ "$r" != "$g" ] || [ "$g" != "$b" ] || fail "column 127 is gray ($r $g $b) through the colour map"
echo "ok: the colour map shows colours ($r $g $b at column 127)"
# The histogram took its room from the view: the picture's first row is still the window's row 80.
at() { convert "$1" -crop 1x1+"$2"+"$3" +repage -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:; }
[ "$(at "$work/mapped.png" 5 80)" = "$(at "$work/mapped.png" 5 120)" ] &&
    [ "$(at "$work/mapped.png" 5 78)" != "$(at "$work/mapped.png" 5 120)" ] ||
    fail "with the histogram shown the picture does not start at row 80"
echo "ok: the histogram beside the picture leaves it at (0, 80)"
[ -z "${SAMPLES_SHOTS:-}" ] || cp "$work"/*.png "$SAMPLES_SHOTS"

kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
