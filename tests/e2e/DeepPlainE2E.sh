#!/usr/bin/env bash
# Deep (16-bit) and plain (P2) graymaps in the real viewer, on its own virtual X server with real
# input: a 16-bit frame is shown scaled by its maximum exactly as netpbm's pamdepth scales it, a
# plain frame shows its samples, and a 16-bit series holding a 12-bit camera's range, played with
# the stretch chosen by Ctrl+T, shows each frame stretched to the full range of grays.
#
#   DeepPlainE2E.sh <pgmmovie> <xdrive.sh>
set -euo pipefail
viewer=$1
. "$2"

work=$(mktemp -d)
cleanup() {
    xd_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { xd_fail "$work/viewer.log" "$*"; }

w=200
h=120

xd_start "$work"
cd "$work"
# A 16-bit frame from netpbm, and what its depth conversion to 255 shows.
pgmramp -diagonal $w $h | pamdepth 65535 >deep.PGM
pamdepth 255 deep.PGM >deep.expected.pgm
# A plain frame: netpbm's plain form of a ramp.
pgmramp -lr $w $h | pnmtoplainpnm >plain.PGM
pgmramp -lr $w $h >plain.expected.pgm
# A 12-bit range (0..4095) saved with maximum 65535: stretched, it is the ramp it came from.
for k in 1 2 3; do
    case $k in 1) how=-lr ;; 2) how=-tb ;; 3) how=-diagonal ;; esac
    pgmramp $how $w $h >"cam$k.expected.pgm"
    pamdepth 4095 "cam$k.expected.pgm" | tail -c $((2 * w * h)) >"cam$k.raw"
    { printf 'P5\n%d %d\n65535\n' $w $h; cat "cam$k.raw"; } >"cam$k.PGM"
done

xd_viewer "$work" "$work/viewer.log" "$viewer" || fail "the movie window did not appear"
wid=$XD_WID

xd_type "$wid" 145 60 deep
xd_click "$wid" 230 60
xd_until 20 xd_pane_is "$wid" deep.expected.pgm || fail "the 16-bit frame is not shown as pamdepth 255 shows it"
echo "ok: a 16-bit frame shown scaled by its maximum, pixel for pixel as pamdepth"

xd_type "$wid" 145 60 plain
xd_click "$wid" 230 60
xd_until 20 xd_pane_is "$wid" plain.expected.pgm || fail "the plain frame does not show its samples"
echo "ok: a plain frame shown"

# Ctrl+T: stretch each frame; then play the camera series.
xdotool key ctrl+t
xd_type "$wid" 145 10 cam
xd_type "$wid" 145 35 300
xd_click "$wid" 230 35
xd_until 20 xd_pane_is "$wid" cam3.expected.pgm || fail "the last frame of the 12-bit series is not shown stretched"
# Scaled by the maximum the same frame would be near black: the stretch is what shows it.
convert cam3.PGM -depth 8 "pgm:$work/cam3.scaled.pgm"
compare -metric AE "$XD_DIR/pane.pgm" "$work/cam3.scaled.pgm" null: 2>/dev/null && fail "the stretch changed nothing"
echo "ok: a 16-bit series of a 12-bit range played stretched"
