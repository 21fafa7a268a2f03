#!/usr/bin/env bash
# Pacing of the real viewer on Xvfb, with mpv and feh beside it in the same run: flat series
# (frame N is gray 20 + 2N all over) of 640x480 and 1920x1080 at delays 100, 40, 16 and 0 ms, and
# of 3840x2160 at 40 ms, each frame timed from the screen by watching one pixel of the picture
# (pixelwatch, woken by the X server's damage reports, so the watch keeps the server idle). Every
# player shows the whole frame: our window is resized to hold the picture, mpv's and feh's are the
# frame's size. Then the same delay-0 play of a series named in upper case and one named in lower
# case, in a folder of 10,000 files.
#
#   bench/pacing/run.sh BUILD_DIR
#
# PACING_ROUNDS (3) rounds, each playing every case of every player in turn, so that the load of
# the shared machine falls on all alike; a row pools its rounds. Rows marked "cold" play a series
# dropped from the page cache first (posix_fadvise POSIX_FADV_DONTNEED on each file, after a sync),
# at 40 and 0 ms. PACING_PART=case runs the second part alone, PACING_PART=pace the first;
# PACING_CASES and PACING_PLAYERS (below) narrow the first.
#
# Installs mpv and feh from Debian when they are missing (for this benchmark only). mpv plays
# through its x11 output (--vo=x11): Xvfb has no GPU, its default output would draw through a
# software OpenGL, and x11 puts its pictures into the window with shared-memory images as our
# viewer and feh do. mpv shows the levels changed (through video levels), so its frames are told
# apart by order, and its brightest few frames come out alike. feh plays a slideshow
# (--slideshow-delay), which has no delay 0.
#
# Figures count from frame 3 on, so that no player's start-up counts, and only frames seen on
# screen: a frame painted over before the watch read it is not counted, and its time goes to the
# interval around it. Mean interval: first counted frame to last over the frames seen between;
# deviation: over the intervals between frames seen; frames seen: of the frames from 3 on, per
# round.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
viewer=$build/src/app/pgmmovie
[ -x "$viewer" ] || { echo "no viewer at $viewer" >&2; exit 1; }
frames=100
rounds=${PACING_ROUNDS:-3}

pacing_need --say mpv feh

work=$(mktemp -d)
pid=
cleanup() {
    xd_reap "$pid"
    if [ -n "${PACING_KEEP:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
pixelwatch=$build/bench/pacing/pixelwatch
[ -x "$pixelwatch" ] || { echo "no pixelwatch at $pixelwatch (build the pixelwatch target)" >&2; exit 1; }
XD_SCREEN=3840x2400x24 xd_start "$work"

# flat_series <folder> <width> <height> <frames>: name1.PGM ... of one level each, and list.txt.
flat_series() {
    mkdir -p "$1"
    python3 - "$@" <<'PY'
import sys
folder, width, height, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
with open(folder + "/list.txt", "w") as listing:
    for n in range(1, count + 1):
        path = "%s/flat%d.PGM" % (folder, n)
        with open(path, "wb") as f:
            f.write(b"P5\n%d %d\n255\n" % (width, height))
            f.write(bytes([20 + 2 * n]) * (width * height))
        listing.write(path + "\n")
PY
}
# uncache <folder>: drops the folder's frames from the page cache.
uncache() {
    python3 - "$1" <<'PY'
import glob, os, sys
for path in glob.glob(sys.argv[1] + "/*.PGM"):
    fd = os.open(path, os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)
PY
}

declare -A sizes=([640x480]=100 [1920x1080]=100 [3840x2160]=40)
for size in 640x480 1920x1080 3840x2160; do
    flat_series "$work/$size" "${size%x*}" "${size#*x}" "${sizes[$size]}"
done
sync

# stats <label> <delay> <frames> <times files...>: one row over the rounds' "frame microseconds"
# lines, in the order seen.
stats() {
    local label=$1 delay=$2 total=$3
    shift 3
    awk -v label="$label" -v delay="$delay" -v total="$total" -v rounds="$#" '
        FNR == 1 { prev = -1 }
        $1 >= 3 && $1 <= total {
            if (prev >= 0) { d = ($2 - prev) / 1000.0; ++n; s += d; ss += d * d }
            prev = $2; ++seen
        }
        END {
            if (n == 0) { printf "| %s | %s | no frames seen | | | | |\n", label, delay; exit }
            mean = s / n; sd = ss / n - mean * mean; sd = sd > 0 ? sqrt(sd) : 0
            printf "| %s | %d | %.2f | %+.2f | %.2f | %.1f | %.1f of %d |\n", label, delay, mean, mean - delay, sd, 1000.0 / mean, seen / rounds, total - 2
        }' "$@"
}

start_viewer() {
    xd_viewer "$1" "$work/viewer.log" "$viewer" || { echo "the viewer's window did not appear" >&2; exit 1; }
    pid=$XD_APP XD_APP= viewer_wid=$XD_WID
    # The whole picture below the controls, as the other players show it.
    xdotool windowsize "$viewer_wid" $(xd_viewer_size "$2" "$3")
    sleep 0.3
}
stop_player() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

# play <player> <size> <delay> <frames> <times file>
play() {
    local player=$1 size=$2 delay=$3 count=$4 out=$5 width=${2%x*} height=${2#*x} watch
    case $player in
    ours)
        start_viewer "$work/$size" "$width" "$height"
        xd_type "$viewer_wid" 145 10 flat
        xd_type "$viewer_wid" 145 35 "$delay"
        "$pixelwatch" "$viewer_wid" 20 100 "$count" 120 >"$out" &
        watch=$!
        sleep 0.2
        xd_click "$viewer_wid" 230 35
        ;;
    mpv)
        local rate=()
        if [ "$delay" -eq 0 ]; then
            rate=(--untimed --mf-fps=1000)
        else
            rate=("--mf-fps=$(awk -v d="$delay" 'BEGIN { printf "%.6f", 1000 / d }')")
        fi
        "$pixelwatch" -order name=mpvpace $((width / 2)) $((height / 2)) "$count" 120 >"$out" &
        watch=$!
        mpv --no-config --really-quiet --keep-open=yes --vo=x11 --no-audio --osc=no \
            --osd-level=0 --geometry="${width}x${height}+0+0" --title=mpvpace "${rate[@]}" \
            "mf://@$work/$size/list.txt" >"$work/mpv.log" 2>&1 &
        pid=$!
        ;;
    feh)
        "$pixelwatch" name=fehpace $((width / 2)) $((height / 2)) "$count" 120 >"$out" &
        watch=$!
        feh --title fehpace --geometry "${width}x${height}+0+0" --on-last-slide hold \
            --slideshow-delay "$(awk -v d="$delay" 'BEGIN { printf "%.3f", d / 1000 }')" \
            --filelist "$work/$size/list.txt" >"$work/feh.log" 2>&1 &
        pid=$!
        ;;
    esac
    wait "$watch" || echo "$player $size delay $delay: not every frame was seen" >&2
    stop_player
}

# The cases: size delay cache. feh has no delay 0.
cases=()
for size in 640x480 1920x1080; do
    for delay in 100 40 16 0; do cases+=("$size $delay warm"); done
    for delay in 40 0; do cases+=("$size $delay cold"); done
done
cases+=("3840x2160 40 warm" "3840x2160 40 cold")
# PACING_CASES="3840x2160 40 warm;640x480 0 cold" plays only those; PACING_PLAYERS="ours mpv" only
# those players.
if [ -n "${PACING_CASES:-}" ]; then IFS=';' read -r -a cases <<<"$PACING_CASES"; fi
players=${PACING_PLAYERS:-ours mpv feh}

if [ "${PACING_PART:-all}" != case ]; then
echo "Pacing: the whole frame on screen, intervals over frames 3 on, timed from the screen; $rounds rounds, each player and case in turn"
for round in $(seq "$rounds"); do
    for c in "${cases[@]}"; do
        read -r size delay cache <<<"$c"
        for player in $players; do
            [ "$player" = feh ] && [ "$delay" -eq 0 ] && continue
            [ "$cache" = cold ] && uncache "$work/$size"
            play "$player" "$size" "$delay" "${sizes[$size]}" "$work/$player-$size-$delay-$cache-$round.txt"
        done
    done
done
echo
echo "| player | delay (ms) | mean interval (ms) | excess (ms) | std dev (ms) | frames/s | frames seen |"
echo "|---|---|---|---|---|---|---|"
for c in "${cases[@]}"; do
    read -r size delay cache <<<"$c"
    for player in $players; do
        [ "$player" = feh ] && [ "$delay" -eq 0 ] && continue
        stats "$player $size $cache" "$delay" "${sizes[$size]}" "$work/$player-$size-$delay-$cache-"*.txt
    done
done
fi
[ "${PACING_PART:-all}" != pace ] || exit 0

# The second part: a flat 640x480 series in a folder of 10,000 files, named in both cases.
width=640
height=480
mkdir "$work/big"
for n in $(seq "$frames"); do
    cp "$work/640x480/flat$n.PGM" "$work/big/up$n.PGM"
    cp "$work/640x480/flat$n.PGM" "$work/big/low$n.pgm"
done
# The rest of the 10,000 files: small ones whose names sort around the series' own.
for n in $(seq $((10000 - 2 * frames))); do : >"$work/big/other$n.pgm"; done

# ours <folder> <series> <delay> <times file>: plays the series in the running viewer.
ours() {
    xd_type "$viewer_wid" 145 10 "$2"
    xd_type "$viewer_wid" 145 35 "$3"
    "$pixelwatch" "$viewer_wid" 20 100 "$frames" 120 >"$4" &
    local watch=$!
    sleep 0.2
    xd_click "$viewer_wid" 230 35
    wait "$watch" || echo "ours, delay $3: not every frame was seen" >&2
}
stop_viewer() { stop_player; }
echo
echo "Delay 0 in a folder of 10,000 files: the series named in upper case (up1.PGM ...) and in lower"
echo "case (low1.pgm ...), first frame to last, three plays of each in turns (the median)"
# A listing read within a few seconds of the folder's last change is not trusted (a name added
# within one tick of the file system's clock could be missing from it): a folder written a moment
# ago is scanned at each lookup. Here the folder is older than that, as a user's series is.
sleep 4
start_viewer "$work/big" "$width" "$height"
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
