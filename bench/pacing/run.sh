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
# Two more that no default run plays. The player "histogram" is ours with the histogram pane shown
# (Ctrl+H before the series is typed; the window widens by the pane's column, so the picture stays
# whole): PACING_PLAYERS="ours histogram". The size 1920x1080x16 is a flat series of two bytes a
# sample (maximum 65535, level (20 + 2N) * 257, shown as the same grays), whose count for the
# histogram is the heaviest: PACING_CASES="1920x1080x16 16 warm". feh does not load such a file
# and is passed over for it.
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

# flat_series <folder> <width> <height> <bits> <frames>: name1.PGM ... of one level each, and
# list.txt. Bits 16: maximum 65535, two bytes a sample, level (20 + 2N) * 257, which the viewer's
# default scale by the maximum shows as the same gray 20 + 2N as the byte series.
flat_series() {
    mkdir -p "$1"
    python3 - "$@" <<'PY'
import sys
folder, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
bits, count = int(sys.argv[4]), int(sys.argv[5])
with open(folder + "/list.txt", "w") as listing:
    for n in range(1, count + 1):
        path = "%s/flat%d.PGM" % (folder, n)
        with open(path, "wb") as f:
            if bits == 16:
                f.write(b"P5\n%d %d\n65535\n" % (width, height))
                f.write(((20 + 2 * n) * 257).to_bytes(2, "big") * (width * height))
            else:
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

# A size's frames; a third part x16 is a series of two bytes a sample.
declare -A sizes=([640x480]=100 [1920x1080]=100 [3840x2160]=40 [1920x1080x16]=100)

# The cases: size delay cache. feh has no delay 0 and does not load a graymap of two bytes a sample
# (passes_over).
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

# The series of the sizes played, and the 640x480 one that the second part copies.
declare -A wanted=()
[ "${PACING_PART:-all}" = pace ] || wanted[640x480]=1
if [ "${PACING_PART:-all}" != case ]; then
    for c in "${cases[@]}"; do
        read -r size _ <<<"$c"
        [ -n "${sizes[$size]:-}" ] || { echo "no series of size $size" >&2; exit 1; }
        wanted[$size]=1
    done
fi
for size in "${!wanted[@]}"; do
    IFS=x read -r width height bits <<<"$size"
    flat_series "$work/$size" "$width" "$height" "${bits:-8}" "${sizes[$size]}"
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
# show_histogram <picture width>: Ctrl+H, with the keyboard given to the picture by a click, and
# waits until the histogram's column stands beside the picture: the window has grown by the
# column's width (histogramWidth in MovieWin_samples.cpp), so the picture keeps its whole width,
# and the column's pixels differ from the window's gray background (the pane's frame and scale).
histogram_column=168
show_histogram() {
    xd_click "$viewer_wid" 20 100
    xd_key ctrl+h
    xd_until 10 histogram_shown "$1" || { echo "the histogram did not show" >&2; exit 1; }
}
histogram_shown() {
    local geometry
    read -r -a geometry <<<"$(xd_geometry "$viewer_wid")"
    [ "${geometry[2]}" -eq $(($1 + histogram_column)) ] || return 1
    xd_shot "$viewer_wid" "$work/histogram.png"
    [ "$(column_colours "$1")" -gt 1 ]
}
# column_colours <picture width>: how many colours the column beside the picture shows, in the
# last screenshot.
column_colours() {
    convert "$work/histogram.png" -crop "160x100+$(($1 + 4))+$((XD_PICTURE_TOP + 2))" +repage \
        -unique-colors -format '%w' info:
}
stop_player() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

# play <player> <size> <delay> <frames> <times file>
play() {
    local player=$1 size=$2 delay=$3 count=$4 out=$5 width height bits watch
    IFS=x read -r width height bits <<<"$size"
    case $player in
    ours | histogram)
        start_viewer "$work/$size" "$width" "$height"
        if [ "$player" = histogram ]; then show_histogram "$width"; fi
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

# passes_over <player> <size> <delay>: true for a case the player cannot play.
passes_over() {
    [ "$1" = feh ] && { [ "$3" -eq 0 ] || [[ $2 == *x*x16 ]]; }
}

if [ "${PACING_PART:-all}" != case ]; then
echo "Pacing: the whole frame on screen, intervals over frames 3 on, timed from the screen; $rounds rounds, each player and case in turn"
for round in $(seq "$rounds"); do
    for c in "${cases[@]}"; do
        read -r size delay cache <<<"$c"
        for player in $players; do
            passes_over "$player" "$size" "$delay" && continue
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
        passes_over "$player" "$size" "$delay" && continue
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
