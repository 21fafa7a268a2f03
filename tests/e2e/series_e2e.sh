#!/usr/bin/env bash
# Series end to end, on a virtual X server of its own with real input:
# - a file named on the command line is shown at once, and its series fills Series Name;
# - a zero-padded series from frame 0 plays with --loop for two rounds and more;
# - Ctrl+Space pauses it (the frame stays), Ctrl+End goes to the last frame seen, Page Up twice
#   and Page Down once step back and forth, each frame's pixels checked against its file;
# - with follow, a series that a separate process writes while it plays (each frame in two pieces)
#   is shown up to its last frame, and on into its folder removed and made again.
#
#   series_e2e.sh <pgmmovie> <pgmseries> <xclosewindow> <xdrive.sh>
set -euo pipefail
viewer=$1
series=$2
closer=$3
. "$4"

frames=6
work=$(mktemp -d)
writer=
cleanup() {
    xd_reap "$writer"
    rm -rf "$work"
}
trap cleanup EXIT
fail() { xd_fail "$work/viewer.log" "$*"; }

# The frame of the series that the pane shows (frame0003.pgm), or none.
shot() {
    xd_pane "$wid" "$work"/frames/frame000?.pgm || true
}
# shows <file> [<folder>]: whether the pane shows that frame of the series (or of the one in
# folder, by default frames).
shows() {
    [ "$(xd_pane "$wid" "$work/${2:-frames}"/*.pgm)" = "$1" ]
}

xd_start "$work"
mkdir "$work/gen"
# The padded series frame0000.pgm ... frame0005.pgm, lower case, from frame 0.
"$series" "$work/gen" walk "$frames" 320 200
mkdir "$work/frames"
for k in $(seq "$frames"); do
    mv "$work/gen/walk$k.PGM" "$work/frames/frame$(printf %04d $((k - 1))).pgm"
done
cd "$work"
xd_viewer "$work" "$work/viewer.log" "$viewer" --delay 300 --loop frames/frame0003.pgm ||
    fail "the movie window did not appear"
wid=$XD_WID
xd_until 20 shows frame0003.pgm || fail "the file named on the command line is not shown: $(shot)"
cp "$work/pane.png" "$work/opened.png"
echo "ok: the file from the command line is shown"

# Play (the series field holds frames/frame): two rounds and more, so the frames seen go back to
# the start at least twice. A screenshot takes well under the 300 ms between frames, so the frames
# seen go down only where the play starts over. Watched until it has, for at most 30 s.
xd_click "$wid" 230 35
seen=()
wraps=0
end=$((SECONDS + 30))
while [ "$wraps" -lt 2 ] && [ "$SECONDS" -lt "$end" ]; do
    f=$(shot)
    [ "$f" = none ] && continue
    seen+=("${f//[!0-9]/}")
    n=${#seen[@]}
    if [ "$n" -ge 2 ] && [ $((10#${seen[n - 1]})) -lt $((10#${seen[n - 2]})) ]; then
        wraps=$((wraps + 1))
    fi
done
[ "$wraps" -ge 2 ] || fail "the loop did not go round twice: frames seen ${seen[*]}"
echo "ok: looped $wraps times (frames seen: ${seen[*]})"

# Pause from a field (the keyboard's focus), then step.
xd_click "$wid" 145 35
xdotool key ctrl+space
# A pause shows only as nothing changing: a frame of the play (300 ms) for the key to land, then
# two more in which a play would have moved on.
sleep 0.3
paused=$(shot)
sleep 0.6
[ "$(shot)" = "$paused" ] && [ "$paused" != none ] || fail "Ctrl+Space did not pause ($paused, then $(shot))"
step() {
    xdotool key "$1"
    xd_until 20 shows "$2" || fail "after $1 the pane shows $(shot), not $2"
    echo "ok: $1 shows $2"
}
step ctrl+End frame0005.pgm
step Page_Up frame0004.pgm
step Page_Up frame0003.pgm
step Page_Down frame0004.pgm

# Follow a series written by another process while it plays: live0001.pgm ... live0006.pgm, each
# written in two pieces a moment apart, 150 ms between frames; the play starts before the first.
mkdir "$work/live"
"$series" "$work/gen" walk "$frames" 320 200
for k in $(seq "$frames"); do mv "$work/gen/walk$k.PGM" "$work/gen/live$k.pgm"; done
xd_type "$wid" 145 10 live/live
xdotool key ctrl+l ctrl+f
xd_click "$wid" 230 35
(
    for k in $(seq "$frames"); do
        src=$work/gen/live$k.pgm
        dst=$work/live/live$(printf %04d "$k").pgm
        head -c 5000 "$src" >"$dst"
        sleep 0.05
        tail -c +5001 "$src" >>"$dst"
        sleep 0.1
    done
) &
writer=$!
wait "$writer"
writer=
xd_until 20 shows live0006.pgm live ||
    fail "following, the pane shows $(xd_pane "$wid" "$work"/live/*.pgm), not the last frame written"
cp "$work/pane.png" "$work/followed.png"
echo "ok: followed a series written while it played up to its last frame"

# The writer starts over as rm -rf live; mkdir live does, and writes one frame more than before,
# each whole: the play, waiting for frame 7, follows the folder made again and shows it.
rm -rf "$work/live"
mkdir "$work/live"
"$series" "$work/gen" walk $((frames + 1)) 320 200
# Long enough for the viewer to have seen its folder go: the frames come into the new one.
sleep 0.5
for k in $(seq $((frames + 1))); do
    mv "$work/gen/walk$k.PGM" "$work/live/live$(printf %04d "$k").pgm"
done
xd_until 20 shows live0007.pgm live ||
    fail "after rm -rf and mkdir of its folder, the pane shows $(xd_pane "$wid" "$work"/live/*.pgm), not frame 7"
echo "ok: followed the series on into its folder made again"

"$closer" "$wid" || fail "could not ask the window to close"
xd_ended "$XD_APP" || fail "the program did not end when its window was closed"
XD_APP=
[ "$XD_STATUS" -eq 0 ] || fail "the program ended with status $XD_STATUS"
if [ -n "${SERIES_E2E_KEEP:-}" ]; then cp "$work"/*.png "$SERIES_E2E_KEEP"/; fi
echo "ok: closed with status 0"
