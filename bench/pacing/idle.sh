#!/usr/bin/env bash
# Wake-ups of an idle viewer on Xvfb, beside feh and mpv showing the same picture: the context
# switches of all the program's threads (voluntary and not, from /proc) over 10 s without input,
# divided by 10. Ours is counted twice: in its first 10 s after start, with the text cursor
# blinking in the focused field, and in the 10 s after that, once the blinking has stopped (10 s
# after the last input). The others from 2 s after their start.
#
#   bench/pacing/idle.sh BUILD_DIR
#
# Installs mpv and feh from Debian when they are missing (for this benchmark only).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
viewer=$build/src/app/pgmmovie
[ -x "$viewer" ] || { echo "no viewer at $viewer" >&2; exit 1; }
pacing_need mpv feh
work=$(mktemp -d)
pid=
cleanup() {
    xd_reap "$pid"
    rm -rf "$work"
}
trap cleanup EXIT
xd_start "$work"
{ printf 'P5\n640 480\n255\n'; head -c $((640 * 480)) /dev/urandom; } >"$work/pic.PGM"

# switches <pid>: the context switches of all its threads so far.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
# per_second <pid> <seconds>: wake-ups a second over the next seconds.
per_second() {
    local a b
    a=$(switches "$1")
    sleep "$2"
    b=$(switches "$1")
    awk -v a="$a" -v b="$b" -v s="$2" 'BEGIN { printf "%.1f", (b - a) / s }'
}

echo "| program | wake-ups a second over 10 s idle |"
echo "|---|---|"
xd_viewer "$work" "$work/viewer.log" "$viewer" || { echo "the viewer's window did not appear" >&2; exit 1; }
pid=$XD_APP XD_APP= wid=$XD_WID
xd_type "$wid" 145 60 pic
xd_click "$wid" 230 60
sleep 0.5
echo "| ours, first 10 s after the last input (cursor blinking) | $(per_second "$pid" 10) |"
sleep 0.5
echo "| ours, the next 10 s (cursor steady) | $(per_second "$pid" 10) |"
kill "$pid"; wait "$pid" 2>/dev/null || true

feh --title fehidle --geometry 640x480+0+0 "$work/pic.PGM" >/dev/null 2>&1 &
pid=$!
sleep 2
echo "| feh | $(per_second "$pid" 10) |"
kill "$pid"; wait "$pid" 2>/dev/null || true

mpv --no-config --really-quiet --keep-open=yes --vo=x11 --no-audio --osc=no --osd-level=0 \
    --geometry=640x480+0+0 "$work/pic.PGM" >/dev/null 2>&1 &
pid=$!
sleep 2
echo "| mpv (--vo=x11) | $(per_second "$pid" 10) |"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=
