#!/usr/bin/env bash
# The viewer's series on Xvfb, in one run:
# 1. pacing of a zero-padded series (flatp0001.PGM ... flatp0100.PGM) at delays 100, 40 and 16 ms,
#    timed from the screen as run.sh times the plain series, which plays beside it in turns;
# 2. pacing with loop on: a 50-frame series played round twice (100 frames on screen, the step
#    from the last frame back to the first among the intervals), at the same delays;
# 3. the latency of following a series being written: a writer adds one 640x480 frame every 40 ms
#    for 10 s (250 frames), and each frame is timed from the writer's close to the screen; beside
#    it feh on one file rewritten for every frame, once as it follows a file (inotify) and once
#    polling it (--reload 1, its shortest period).
#
#   bench/pacing/series.sh BUILD_DIR
#
# Installs feh from Debian when it is missing (for this benchmark only).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
viewer=$build/src/app/pgmmovie
pixelwatch=$build/bench/pacing/pixelwatch
latency=$build/bench/pacing/followlatency
for p in "$viewer" "$pixelwatch" "$latency"; do
    [ -x "$p" ] || { echo "no $p (build pgmmovie, pixelwatch and followlatency)" >&2; exit 1; }
done
pacing_need --say feh
frames=100
width=640
height=480

work=$(mktemp -d)
pid=
cleanup() {
    xd_reap "$pid"
    if [ -n "${SERIES_KEEP:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
xd_start "$work"

flat_frame() {
    printf 'P5\n%d %d\n255\n' "$width" "$height"
    head -c $((width * height)) /dev/zero | tr '\0' "\\$(printf '%03o' "$1")"
}
mkdir "$work/s" "$work/live" "$work/feh"
for n in $(seq "$frames"); do
    flat_frame $((20 + 2 * n)) >"$work/s/flatp$(printf %04d "$n").PGM"
    cp "$work/s/flatp$(printf %04d "$n").PGM" "$work/s/flat$n.PGM"
done
for n in $(seq 50); do cp "$work/s/flatp$(printf %04d "$n").PGM" "$work/s/loop$n.PGM"; done
flat_frame 0 >"$work/s/black.PGM"

# The same statistics as run.sh: frames 3 to 100, mean first counted to last, deviation over the
# intervals seen whole.
stats() {
    awk -v label="$1" -v delay="$2" -v total="$frames" '
        { t[$1] = $2 }
        END {
            n = 0; s = 0; ss = 0; missed = 0; first = 0; last = 0; seen = 0
            for (f = 3; f <= total; ++f) if (f in t) { if (first == 0) first = f; last = f }
            for (f = 1; f <= total; ++f) if (f in t) ++seen
            for (f = first + 1; f <= last; ++f) {
                if (!((f in t) && ((f - 1) in t))) { ++missed; continue }
                d = (t[f] - t[f - 1]) / 1000.0; ++n; s += d; ss += d * d
            }
            if (n == 0 || last == first) { printf "| %s | %s | no frames seen | | | | |\n", label, delay; exit }
            mean = (t[last] - t[first]) / 1000.0 / (last - first)
            m2 = s / n; sd = ss / n - m2 * m2; sd = sd > 0 ? sqrt(sd) : 0
            printf "| %s | %d | %.2f | %+.2f | %.2f | %.1f | %d (%d) |\n", label, delay, mean, mean - delay, sd, 1000.0 / mean, seen, missed
        }' "$3"
}

xd_viewer "$work/s" "$work/viewer.log" "$viewer" black.PGM || { echo "the viewer's window did not appear" >&2; exit 1; }
pid=$XD_APP XD_APP= wid=$XD_WID
sleep 0.3
echo "Pacing: $frames frames of ${width}x${height}, intervals over frames 3-$frames, timed from the screen"
echo
echo "| series | delay (ms) | mean interval (ms) | excess (ms) | std dev (ms) | frames/s | frames seen (gaps) |"
echo "|---|---|---|---|---|---|---|"
# The plain series first, for the figures of this run to be set against.
for delay in 100 40 16; do
    for s in flat flatp; do
        xd_type "$wid" 145 10 "$s"
        xd_type "$wid" 145 35 "$delay"
        "$pixelwatch" "$wid" 20 100 "$frames" 120 >"$work/$s-$delay.txt" &
        watch=$!
        sleep 0.2
        xd_click "$wid" 230 35
        wait "$watch" || echo "$s, delay $delay: not every frame was seen" >&2
        if [ "$s" = flat ]; then label="plain (flat%d)"; else label="padded (flatp%04d)"; fi
        stats "$label" "$delay" "$work/$s-$delay.txt"
    done
done
# Loop on (Ctrl+L in a field); black on screen first, so that every level change the watch counts
# is a frame of the play, the return from frame 50 to frame 1 among them.
xd_click "$wid" 145 10
xdotool key ctrl+l
for delay in 100 40 16; do
    xd_type "$wid" 145 60 black
    xd_click "$wid" 230 60
    xd_type "$wid" 145 10 loop
    xd_type "$wid" 145 35 "$delay"
    "$pixelwatch" -order "$wid" 20 100 "$frames" 120 >"$work/loop-$delay.txt" &
    watch=$!
    sleep 0.2
    xd_click "$wid" 230 35
    wait "$watch" || echo "loop, delay $delay: not every frame was seen" >&2
    xd_click "$wid" 295 35
    stats "loop (50 frames, twice)" "$delay" "$work/loop-$delay.txt"
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

echo
echo "Following a series being written: 250 frames of ${width}x${height}, one every 40 ms, from the"
echo "writer's close (or rename) to the screen"
echo
echo "| viewer | median (ms) | 99th percentile (ms) | missed |"
echo "|---|---|---|---|"
row() {
    awk -v label="$1" '/^median/ { printf "| %s | %.2f | %.2f | %d of %d |\n", label, $2 / 1000, $4 / 1000, $6, $8 }' "$2"
}
xd_viewer "$work/live" "$work/viewer.log" "$viewer" --follow --play --delay 0 live ||
    { echo "the viewer's window did not appear" >&2; exit 1; }
pid=$XD_APP XD_APP= wid=$XD_WID
sleep 0.5
"$latency" "$wid" 20 100 "$work/live/live%04d.pgm" 250 40 "$width" "$height" >"$work/ours.txt"
row "ours (--follow)" "$work/ours.txt"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
# feh follows one file: rewritten in place it sees each close through inotify (a file renamed over
# it would end the watch); polling, it rereads whatever the file holds at its period.
for mode in inotify reload; do
    flat_frame 0 >"$work/feh/live.pgm"
    reload=()
    [ "$mode" = reload ] && reload=(--reload 1)
    feh --title fehlive --geometry ${width}x${height}+0+0 "${reload[@]}" "$work/feh/live.pgm" \
        >"$work/feh.log" 2>&1 &
    pid=$!
    "$latency" name=fehlive $((width / 2)) $((height / 2)) "$work/feh/live.pgm" 250 40 \
        "$width" "$height" >"$work/feh-$mode.txt"
    if [ "$mode" = reload ]; then label="feh --reload 1 (polling)"; else label="feh (follows the file, inotify)"; fi
    row "$label" "$work/feh-$mode.txt"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
done
