#!/usr/bin/env bash
# Peak memory (the resident set's high-water mark) after 300 frames of 1920x1080 shown whole, on
# Xvfb: our viewer playing them at delay 0 in a window that holds the picture, the viewer's nine
# controls in plain Qt (bench/startup's ControlsWindow) in a window of the same size that shows
# no picture, and feh playing the same frames as a slideshow (0.01 s a frame) in a window of the
# frame's size. The frames: 24 distinct files of different levels, the rest links to them.
#
#   bench/pacing/memory.sh BUILD_DIR
#
# Installs feh from Debian when it is missing (for this benchmark only).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
viewer=$build/src/app/pgmmovie
controls=$build/bench/startup/startup_controls_window
for p in "$viewer" "$controls"; do [ -x "$p" ] || { echo "no $p" >&2; exit 1; }; done
pacing_need feh
work=$(mktemp -d)
pid=
cleanup() {
    xd_reap "$pid"
    rm -rf "$work"
}
trap cleanup EXIT
XD_SCREEN=2048x1280x24 xd_start "$work"
width=1920
height=1080
python3 - "$work" "$width" "$height" <<'PY'
import os, sys
folder, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(folder + "/list.txt", "w") as listing:
    for n in range(1, 301):
        path = "%s/walk%d.PGM" % (folder, n)
        if n <= 24:
            with open(path, "wb") as f:
                f.write(b"P5\n%d %d\n255\n" % (width, height))
                f.write(bytes([(40 + 8 * n) & 0xFF]) * (width * height))
        else:
            os.symlink("walk%d.PGM" % ((n - 1) % 24 + 1), path)
        listing.write(path + "\n")
PY

# hwm <pid>: the high-water mark of its resident set, in KiB.
hwm() { awk '/^VmHWM/ { print $2 }' /proc/"$1"/status; }
# settle <pid>: waits until it has used no processor time for a second.
settle() {
    local a b
    b=$(awk '{ print $14 + $15 }' /proc/"$1"/stat)
    while :; do
        sleep 1
        a=$b
        b=$(awk '{ print $14 + $15 }' /proc/"$1"/stat)
        [ "$a" = "$b" ] && return
    done
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

xd_viewer "$work" "$work/viewer.log" "$viewer" || { echo "the viewer's window did not appear" >&2; exit 1; }
pid=$XD_APP XD_APP= wid=$XD_WID
xdotool windowsize "$wid" $(xd_viewer_size "$width" "$height")
xd_type "$wid" 145 10 walk
xd_type "$wid" 145 35 0
xd_click "$wid" 230 35
sleep 2
settle "$pid"
ours=$(hwm "$pid")
kill "$pid"; wait "$pid" 2>/dev/null || true

XD_WAIT_TITLE="PGM Movie" xd_viewer "$work" /dev/null "$controls" || { echo "the controls' window did not appear" >&2; exit 1; }
pid=$XD_APP XD_APP= wid=$XD_WID
xdotool windowsize "$wid" $(xd_viewer_size "$width" "$height")
sleep 2
settle "$pid"
bare=$(hwm "$pid")
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=

feh=$(python3 - "$work/list.txt" <<'PY'
import resource, subprocess, sys
subprocess.run(["feh", "--geometry", "1920x1080+0+0", "--on-last-slide", "quit", "--slideshow-delay",
                "0.01", "--filelist", sys.argv[1]], stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
)
frame=$((width * height * 5 / 1024))
echo "| program | peak resident set |"
echo "|---|---|"
echo "| ours, after 300 frames of ${width}x${height} | $(mib "$ours") |"
echo "| the same controls in plain Qt, a window of the same size | $(mib "$bare") |"
echo "| that + the frame's own bytes (8-bit samples and one 32-bit copy, $(mib "$frame")) | $(mib $((bare + frame))) |"
echo "| feh, the same 300 frames | $(mib "$feh") |"
echo "ours / (plain Qt + frame): $(awk -v a="$ours" -v b="$((bare + frame))" 'BEGIN { printf "%.2f", a / b }')"
