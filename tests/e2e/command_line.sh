#!/usr/bin/env bash
# The programs' conventions around their windows, run as a user runs them:
# - --help, -h and --version answer on standard output with status 0, without any display;
#   an unknown option, a stray argument or a --delay that is no delay gives one line that
#   says what is wrong and a pointer to --help on standard error, and status 2; an answer
#   that cannot be written gives status 1;
# - with no display to be had (DISPLAY unset or wrong, no Wayland compositor, a Qt platform that
#   cannot start) one line on standard error and status 1, never an abort;
# - Qt's offscreen platform still starts the window;
# - on a real X server (Xvfb) the viewer's window carries the installed icon (_NET_WM_ICON with
#   each size the build lists in ICONS/window-icon-sizes) and the WM_CLASS its desktop entry
#   expects.
#
#   command_line.sh VERSION XDRIVE ICONS PGMMOVIE [TVGALLERY]
#
# ICONS is the build's folder of drawn icons (SIZExSIZE/pgmmovie.png).
set -euo pipefail
version=$1
xdrive=$2
icons=$3
shift 3
programs=()
for p in "$@"; do
    [ -n "$p" ] && programs+=("$(cd "$(dirname "$p")" && pwd)/$(basename "$p")")
done

work=$(mktemp -d)
app_pid=
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    xd_stop 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail=0
bad() {
    echo "FAIL: $*"
    fail=1
}
# No core file whatever happens: an abort shows as status 134 below.
ulimit -c 0

# run NAME ENV... -- PROGRAM ARGS...: runs with no display in reach unless ENV gives one, and
# leaves the status in $status, the output in $work/NAME.out and .err.
run() {
    local name=$1
    shift
    local envs=()
    while [ "$1" != "--" ]; do
        envs+=("$1")
        shift
    done
    shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$work/runtime" "${envs[@]}" "$@" >"$work/$name.out" 2>"$work/$name.err" ||
        status=$?
}
mkdir -m 700 "$work/runtime"

# A display number no X server listens on.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do
    free=$((free + 1))
done

for bin in "${programs[@]}"; do
    p=$(basename "$bin")

    for opt in --help -h; do
        run help -- "$bin" "$opt"
        [ "$status" -eq 0 ] || bad "$p $opt exits $status"
        head -n 1 "$work/help.out" | grep -q "^Usage: $p " || bad "$p $opt prints no usage: $(head -n 1 "$work/help.out")"
        grep -q -- "--version" "$work/help.out" || bad "$p $opt does not list --version"
        [ ! -s "$work/help.err" ] || bad "$p $opt writes to standard error: $(cat "$work/help.err")"
    done
    run version -- "$bin" --version
    [ "$status" -eq 0 ] && [ "$(cat "$work/version.out")" = "$p $version" ] ||
        bad "$p --version exits $status saying '$(cat "$work/version.out")'"

    # Two lines on standard error: what was wrong, then where to read more; never the whole help.
    # Each row is one command line, its words split at blanks.
    refused=("--bogus" "-x" "--help=yes")
    [ "$p" = tvgallery ] && refused+=("stray" "--print-to" "--print-to=")
    [ "$p" = pgmmovie ] && refused+=("walk run" "--delay" "--delay= walk" "--delay 2147483648"
        "--delay=-2147483649" "--delay 12ms" "--play" "--play pic.pgm" "--loop --bogus walk")
    for arg in "${refused[@]}"; do
        read -r -a words <<<"$arg"
        run refused -- "$bin" "${words[@]}"
        [ "$status" -eq 2 ] || bad "$p $arg exits $status, not 2"
        [ ! -s "$work/refused.out" ] || bad "$p $arg writes to standard output"
        head -n 1 "$work/refused.err" | grep -qF "$p: " || bad "$p $arg does not say what is wrong"
        [ "$(sed -n 2p "$work/refused.err")" = "Try '$p --help' for more information." ] ||
            bad "$p $arg does not point to --help: $(sed -n 2p "$work/refused.err")"
        [ "$(wc -l <"$work/refused.err")" -eq 2 ] ||
            bad "$p $arg writes $(wc -l <"$work/refused.err") lines to standard error, not 2"
    done

    # An answer that is lost is no success.
    status=0
    "$bin" --help >/dev/full 2>/dev/null || status=$?
    [ "$status" -eq 1 ] || bad "$p --help into a full device exits $status, not 1"

    # No display: one line and status 1. Each row: the environment, then what the line says.
    cases=(
        "DISPLAY=|DISPLAY is not set"
        "DISPLAY=:$free|no X server accepts a connection at DISPLAY=:$free"
        "DISPLAY=no-such-host-or-display|DISPLAY=no-such-host-or-display is not a display name"
        "QT_QPA_PLATFORM=xcb|DISPLAY is not set"
        "QT_QPA_PLATFORM=wayland|WAYLAND_DISPLAY is not set"
        "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-77|no Wayland compositor at $work/runtime/wayland-77"
        "XDG_SESSION_TYPE=wayland|DISPLAY is not set; WAYLAND_DISPLAY is not set"
    )
    for row in "${cases[@]}"; do
        read -r -a envs <<<"${row%%|*}"
        run nodisplay "${envs[@]}" -- "$bin"
        want="$p: cannot open a display (${row#*|})"
        [ "$status" -eq 1 ] || bad "$p with ${row%%|*} exits $status, not 1"
        [ "$(cat "$work/nodisplay.err")" = "$want" ] ||
            bad "$p with ${row%%|*} says '$(cat "$work/nodisplay.err")', not '$want'"
    done
    # A platform the check cannot judge fails inside Qt: Qt's own warning, then our line.
    run badplatform QT_QPA_PLATFORM=no-such-platform -- "$bin"
    [ "$status" -eq 1 ] || bad "$p with an unknown Qt platform exits $status, not 1"
    [ "$(tail -n 1 "$work/badplatform.err")" = "$p: cannot open a display (Qt could not start the platform QT_QPA_PLATFORM=no-such-platform)" ] ||
        bad "$p with an unknown Qt platform ends with '$(tail -n 1 "$work/badplatform.err")'"

    # Offscreen needs no display: the window opens and the program waits in its event loop. Still
    # running is not enough (a program that hangs on the way runs on too): its main thread must be
    # found asleep in poll(), where the loop waits, at every look.
    (
        cd "$work"
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE \
            XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "$bin"
    ) >"$work/offscreen.out" 2>"$work/offscreen.err" &
    app_pid=$!
    waiting=0
    for _ in $(seq 50); do
        sleep 0.1
        kill -0 "$app_pid" 2>/dev/null || break
        if [ "$(awk '{print $3}' "/proc/$app_pid/stat")" = S ] &&
            grep -q poll "/proc/$app_pid/wchan"; then
            waiting=$((waiting + 1))
            [ "$waiting" -ge 5 ] && break
        else
            waiting=0
        fi
    done
    if ! kill -0 "$app_pid" 2>/dev/null; then
        status=0
        wait "$app_pid" || status=$?
        bad "$p on the offscreen platform ended by itself with status $status: $(cat "$work/offscreen.err")"
    elif [ "$waiting" -lt 5 ]; then
        bad "$p on the offscreen platform is not waiting in its event loop (state $(awk '{print $3}' "/proc/$app_pid/stat"), in $(cat "/proc/$app_pid/wchan"))"
    fi
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
done

# The icon and class on a real X server.
viewer=${programs[0]}
if [ "$(basename "$viewer")" = pgmmovie ]; then
    . "$xdrive"
    xd_start "$work"
    if xd_viewer "$work" "$work/viewer.log" "$viewer"; then
        wid=$XD_WID
        xprop -id "$wid" -notype WM_CLASS >"$work/class"
        grep -qF '"pgmmovie", "pgmmovie"' "$work/class" || bad "WM_CLASS is $(cat "$work/class")"
        # _NET_WM_ICON: width, height, then width x height ARGB pixels, for each size in turn.
        xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' \
            >"$work/icon.words"
        awk 'NR == n { w = $1 } NR == n + 1 { print w "x" $1; n += 2 + w * $1 } BEGIN { n = 1 }' \
            "$work/icon.words" >"$work/icon.sizes"
        sizes=$(cat "$icons/window-icon-sizes" 2>/dev/null) || bad "the build made no window icon"
        for s in $sizes; do
            [ -f "$icons/${s}x${s}/pgmmovie.png" ] || bad "no ${s}x${s} icon was drawn"
            grep -qx "${s}x${s}" "$work/icon.sizes" || bad "the window's icon has no ${s}x${s} image ($(tr '\n' ' ' <"$work/icon.sizes"))"
        done
        # The 32x32 image is the installed PNG's pixels (within rounding of the alpha).
        convert "$icons/32x32/pgmmovie.png" -depth 8 rgba:- | od -An -v -tu1 -w4 >"$work/png.rgba"
        awk -v want=32 '
            FNR == NR { if (FNR == n) { w = $1 } else if (FNR == n + 1) { h = $1; if (w == want) { start = FNR + 1 } ; n += 2 + w * h }
                        else if (start && FNR >= start && FNR < start + want * want) { icon[FNR - start] = $1 }
                        next }
            BEGIN { n = 1 }
            {
                v = icon[FNR - 1]; a = int(v / 16777216); r = int(v / 65536) % 256; g = int(v / 256) % 256; b = v % 256
                d = 0; if ($4 > 0) { d = (r - $1) ^ 2 + (g - $2) ^ 2 + (b - $3) ^ 2 } ; d += (a - $4) ^ 2
                if (d > 12) { off++ }
                count++
            }
            END { if (count != want * want || off > 0) { print off + 0 " of " count " pixels differ"; exit 1 } }' \
            "$work/icon.words" "$work/png.rgba" >"$work/icon.cmp" || bad "the window's 32x32 icon is not the installed one: $(cat "$work/icon.cmp")"
    else
        bad "the viewer's window did not appear: $(cat "$work/viewer.log")"
    fi
fi

[ "$fail" -eq 0 ] || exit 1
echo "ok: ${#programs[@]} program(s) answer their options and fail cleanly without a display; the window carries its icon"
