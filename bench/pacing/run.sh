#!/usr/bin/env bash
# Pacing of the real viewer on Xvfb, with mpv beside it in the same run: 100 frames of a flat
# 640x480 series (frame N is gray 20 + 2N) at delays 100, 40, 16 and 0 ms, each frame timed from
# the screen by polling one pixel of the picture (pixelwatch). Then the same delay-0 play of a
# series named in upper case and one named in lower case, in a folder of 10,000 files.
#
#   bench/pacing/run.sh BUILD_DIR
#
# PACING_PART=case runs the second part alone.
#
# Installs mpv from Debian when it is missing (for this benchmark only). The interval figures are
# from frame 3 on (97 intervals to frame 100), so that neither player's start-up counts; the mean
# is first counted frame to last over the frames between, the deviation over the intervals seen
# whole ("gaps": intervals whose frames were not both seen). mpv shows the
# levels changed (through video levels), so its frames are told apart by order; its x11 output
# also shows the brightest few frames (above about frame 94) alike, so its rows are over the
# frames it shows apart ("frames seen").
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/xdrive.sh"
viewer=$build/src/app/pgmmovie
[ -x "$viewer" ] || { echo "no viewer at $viewer" >&2; exit 1; }
frames=100
width=640
height=480

if ! command -v mpv >/dev/null; then
    echo "installing mpv (for this benchmark only)" >&2
    if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
    $sudo apt-get install -y --no-install-recommends mpv >/dev/null
fi

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    xd_stop
    if [ -n "${PACING_KEEP:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
pixelwatch=$build/bench/pacing/pixelwatch
[ -x "$pixelwatch" ] || { echo "no pixelwatch at $pixelwatch (build the pixelwatch target)" >&2; exit 1; }
xd_start "$work"

# A flat frame: the header, then width x height bytes of one level.
flat_frame() {
    printf 'P5\n%d %d\n255\n' "$width" "$height"
    head -c $((width * height)) /dev/zero | tr '\0' "\\$(printf '%03o' "$1")"
}
mkdir "$work/flat" "$work/big"
for n in $(seq "$frames"); do
    flat_frame $((20 + 2 * n)) >"$work/flat/flat$n.PGM"
    echo "$work/flat/flat$n.PGM" >>"$work/flat/list.txt"
    cp "$work/flat/flat$n.PGM" "$work/big/up$n.PGM"
    cp "$work/flat/flat$n.PGM" "$work/big/low$n.pgm"
done
# The rest of the 10,000 files: small ones whose names sort around the series' own.
for n in $(seq $((10000 - 2 * frames))); do : >"$work/big/other$n.pgm"; done

# stats <label> <delay> <times file>: mean interval, its excess over the delay, standard
# deviation and frames a second, from "frame microseconds" lines.
stats() {
    awk -v label="$1" -v delay="$2" -v total="$frames" '
        { t[$1] = $2 }
        END {
            n = 0; s = 0; ss = 0; missed = 0; first = 0; last = 0
            for (f = 3; f <= total; ++f) {
                if (!(f in t)) continue
                if (first == 0) first = f
                last = f
            }
            seen = 0
            for (f = 1; f <= total; ++f) if (f in t) ++seen
            for (f = first + 1; f <= last; ++f) {
                if (!((f in t) && ((f - 1) in t))) { ++missed; continue }
                d = (t[f] - t[f - 1]) / 1000.0
                ++n; s += d; ss += d * d
            }
            if (n == 0 || last == first) { printf "| %s | %s | no frames seen | | | | |\n", label, delay; exit }
            # The mean from the first counted frame to the last holds also when some frames were
            # too short to be seen; the deviation is over the intervals seen whole.
            mean = (t[last] - t[first]) / 1000.0 / (last - first)
            m2 = s / n; sd = ss / n - m2 * m2; sd = sd > 0 ? sqrt(sd) : 0
            printf "| %s | %d | %.2f | %+.2f | %.2f | %.1f | %d (%d) |\n", label, delay, mean, mean - delay, sd, 1000.0 / mean, seen, missed
        }' "$3"
}

# ours <folder> <series> <delay> <times file>: plays the series in the running viewer.
viewer_wid=
start_viewer() {
    (cd "$1" && QT_QPA_PLATFORM=xcb exec "$viewer") >"$work/viewer.log" 2>&1 &
    pid=$!
    viewer_wid=$(xd_window "PGM Movie - Tolvane") || { echo "the viewer's window did not appear" >&2; exit 1; }
    sleep 0.3
}
stop_viewer() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}
ours() {
    xd_type "$viewer_wid" 145 10 "$2"
    xd_type "$viewer_wid" 145 35 "$3"
    "$pixelwatch" "$viewer_wid" 20 100 "$frames" 120 >"$4" &
    local watch=$!
    sleep 0.2
    xd_click "$viewer_wid" 230 35
    wait "$watch" || echo "ours, delay $3: not every frame was seen" >&2
}

# theirs <delay> <times file>: mpv plays the same frames at 1000/delay frames a second.
theirs() {
    local rate=()
    if [ "$1" -eq 0 ]; then
        rate=(--untimed --mf-fps=1000)
    else
        rate=("--mf-fps=$(awk -v d="$1" 'BEGIN { printf "%.6f", 1000 / d }')")
    fi
    "$pixelwatch" -order name=mpvpace $((width / 2)) $((height / 2)) "$frames" 120 >"$2" &
    local watch=$!
    mpv --no-config --really-quiet --keep-open=yes --vo=x11 --no-audio --osc=no --osd-level=0 \
        --geometry=${width}x${height}+0+0 --title=mpvpace "${rate[@]}" \
        "mf://@$work/flat/list.txt" >"$work/mpv.log" 2>&1 &
    pid=$!
    wait "$watch" || true
    stop_viewer
}

if [ "${PACING_PART:-all}" != case ]; then
echo "Pacing: $frames frames of ${width}x${height}, intervals over frames 3-$frames, timed from the screen"
echo
echo "| player | delay (ms) | mean interval (ms) | excess (ms) | std dev (ms) | frames/s | frames seen (gaps) |"
echo "|---|---|---|---|---|---|---|"
start_viewer "$work/flat"
for delay in 100 40 16 0; do
    ours "$work/flat" flat "$delay" "$work/ours-$delay.txt"
    stats ours "$delay" "$work/ours-$delay.txt"
done
stop_viewer
for delay in 100 40 16 0; do
    theirs "$delay" "$work/mpv-$delay.txt"
    stats mpv "$delay" "$work/mpv-$delay.txt"
done

fi
echo
echo "Delay 0 in a folder of 10,000 files: the series named in upper case (up1.PGM ...) and in lower"
echo "case (low1.pgm ...), first frame to last, three plays of each in turns (the median)"
# A listing read within a few seconds of the folder's last change is not trusted (a name added
# within one tick of the file system's clock could be missing from it): a folder written a moment
# ago is scanned at each lookup. Here the folder is older than that, as a user's series is.
[ "${PACING_PART:-all}" != case ] || sleep 4
start_viewer "$work/big"
for round in 1 2 3; do
    for series in up low; do
        ours "$work/big" "$series" 0 "$work/$series-$round.txt"
        awk 'NR == 1 { a = $2 } { b = $2 } END { printf "%.1f\n", (b - a) / 1000 }' "$work/$series-$round.txt" >>"$work/$series.ms"
    done
done
stop_viewer
up=$(sort -n "$work/up.ms" | sed -n 2p)
low=$(sort -n "$work/low.ms" | sed -n 2p)
echo "upper case: $up ms ($(tr '\n' ' ' <"$work/up.ms")), lower case: $low ms ($(tr '\n' ' ' <"$work/low.ms")), lower/upper $(awk -v a="$low" -v b="$up" 'BEGIN { printf "%.2f", a / b }')x"
