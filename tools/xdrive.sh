# Sourced by ./run and the end-to-end test: a private virtual X server, and real input into a
# program's window on it (xdotool), with screenshots (xwd and convert). Waits poll what they wait
# for (xd_until) with bounds far above what a loaded machine takes, so that no step sleeps a fixed
# time in the hope that the program has caught up.

# xd_start <folder>: starts Xvfb on a free display (it picks the number itself, so runs side by
# side never clash) and exports DISPLAY. Sets XD_PID. XD_SCREEN sets the screen (1024x768x24).
# -noreset: the server would otherwise reset whenever its last client leaves (an xdotool call
# that ends before the program under test has connected), and a program connecting during that
# reset is refused or kept waiting.
xd_start() {
    local dir=$1
    XD_DIR=$dir
    Xvfb -displayfd 1 -screen 0 "${XD_SCREEN:-1024x768x24}" -nolisten tcp -noreset >"$dir/xvfb.display" 2>"$dir/xvfb.log" &
    XD_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$dir/xvfb.display" ] && break
        kill -0 "$XD_PID" 2>/dev/null || { echo "Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; return 1; }
        sleep 0.1
    done
    [ -s "$dir/xvfb.display" ] || { echo "Xvfb gave no display number" >&2; return 1; }
    DISPLAY=":$(head -n 1 "$dir/xvfb.display")"
    export DISPLAY
}

# xd_stop: ends the program that xd_viewer started and the window manager, if they run, then the
# X server.
xd_stop() {
    local p
    for p in "${XD_APP:-}" "${XD_WM_PID:-}"; do
        if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; fi
    done
    XD_APP=
    XD_WM_PID=
    [ -n "${XD_PID:-}" ] || return 0
    kill "$XD_PID" 2>/dev/null || true
    wait "$XD_PID" 2>/dev/null || true
    XD_PID=
}

# xd_until <seconds> <command> [argument]...: runs the command every tenth of a second until it
# succeeds (true) or the seconds have gone by (false).
xd_until() {
    local end=$((SECONDS + $1))
    shift
    while :; do
        "$@" && return 0
        [ "$SECONDS" -le "$end" ] || return 1
        sleep 0.1
    done
}

# xd_wm: starts a window manager (openbox) on the display and waits until it manages the screen
# (it has set the root window's _NET_SUPPORTING_WM_CHECK), up to 20 seconds. Sets XD_WM_PID.
xd_wm() {
    openbox --sm-disable >"$XD_DIR/openbox.log" 2>&1 &
    XD_WM_PID=$!
    xd_until 20 xd_wm_up || { echo "openbox did not start:" >&2; cat "$XD_DIR/openbox.log" >&2; return 1; }
}
xd_wm_up() {
    kill -0 "$XD_WM_PID" 2>/dev/null && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The viewer's window title.
XD_TITLE="PGM Movie - Tolvane"

# xd_viewer <folder> <log> <program> [argument]...: starts the program in that folder on this X
# server (Qt's xcb platform, with xd_asan_x11), its output into log, and waits for its window
# (titled XD_TITLE, or the title in XD_WAIT_TITLE). Sets XD_APP (its process id; xd_stop ends it)
# and XD_WID (the window); false when no window came.
xd_viewer() {
    local dir=$1 log=$2
    shift 2
    (cd "$dir" && xd_asan_x11 && QT_QPA_PLATFORM=xcb exec "$@") >"$log" 2>&1 &
    XD_APP=$!
    XD_WID=$(xd_window "${XD_WAIT_TITLE:-$XD_TITLE}")
}

# xd_window <title>: the id of the visible window with that title, waiting up to 20 seconds.
xd_window() {
    local i id
    for i in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# xd_gone <title>: waits up to 10 seconds for no visible window with that title.
xd_gone() {
    local i
    for i in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# xd_click <window> <x> <y>: a left click at a point of the window's client area.
xd_click() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}

# xd_type <window> <x> <y> <text>: clicks into the field at that point, empties it and types.
xd_type() {
    xd_click "$1" "$2" "$3"
    xdotool key ctrl+a BackSpace
    [ -z "$4" ] || xdotool type --delay 20 "$4"
}

# xd_shot <window> <file.png>: a screenshot of the window.
xd_shot() {
    xwd -silent -id "$1" | convert xwd:- "png:$2"
}

# xd_pane <window> <file>...: which of the files (8-bit graymaps of one size) the picture area of
# the window shows pixel for pixel, by the red channel of a screenshot (the picture is gray): prints
# the first such file's name without its folder and is true, or prints "none" and is false. The
# screenshot stays in $XD_DIR/pane.png, the picture area in $XD_DIR/pane.pgm.
xd_pane() {
    local wid=$1 size f
    shift
    size=$(identify -format '%wx%h' "$1")
    if xd_shot "$wid" "$XD_DIR/pane.png" &&
        convert "$XD_DIR/pane.png" -crop "$size+0+$XD_PICTURE_TOP" +repage -channel R -separate \
            +channel -depth 8 "pgm:$XD_DIR/pane.pgm"; then
        for f in "$@"; do
            if compare -metric AE "$XD_DIR/pane.pgm" "$f" null: 2>/dev/null; then
                basename "$f"
                return 0
            fi
        done
    fi
    echo none
    return 1
}

# xd_pane_is <window> <file>...: xd_pane without the name, for xd_until.
xd_pane_is() {
    xd_pane "$@" >/dev/null
}

# xd_reap <pid>...: at exit, ends those of the programs given that are set (an empty one is
# passed over), in that order, then the X server.
xd_reap() {
    local p
    for p in "$@"; do
        if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; fi
    done
    xd_stop
}

# xd_fail <log> <message>: says what failed and what the program under test printed, and exits 1.
xd_fail() {
    echo "FAIL: $2" >&2
    echo "--- viewer output" >&2
    cat "$1" >&2 || true
    exit 1
}

# xd_asan_x11: under AddressSanitizer, the X keyboard library copies keymap names out of the
# server's replies with strndup, which the strict string checks read past (it stops at the count);
# that check only is turned off, and only for the program under test (call it just before).
xd_asan_x11() {
    if [ -n "${ASAN_OPTIONS:-}" ]; then
        export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
    fi
}

# xd_ended <pid>: waits up to 10 seconds for that child of this shell to end. False while it still
# runs; else true, with its exit status in XD_STATUS.
xd_ended() {
    local i
    for i in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$1" 2>/dev/null; then return 1; fi
    XD_STATUS=0
    wait "$1" || XD_STATUS=$?
}

# The viewer's window as its movie window lays it out (MovieWin.cpp), said once for every script:
# the picture area starts at y XD_PICTURE_TOP inside a frame XD_VIEW_BORDER wide on each side, and
# below it come the timeline's row, XD_TIMELINE_HEIGHT high, and the status line, XD_STATUS_HEIGHT
# (one line) high.
XD_PICTURE_TOP=80
XD_VIEW_BORDER=2
XD_STATUS_HEIGHT=21
XD_TIMELINE_HEIGHT=40

# xd_viewer_size <width> <height>: the window size ("W H") whose picture area shows a frame of that
# size whole, with no scroll bars: the frame's border overhangs the window's sides, but takes its
# width above and below the picture.
xd_viewer_size() {
    echo "$1 $(($2 + XD_PICTURE_TOP + XD_VIEW_BORDER + XD_TIMELINE_HEIGHT + XD_STATUS_HEIGHT))"
}

# Keys go one by one, as a person types them; what they do is then waited for on screen.
xd_key() {
    xdotool key --delay 30 "$@"
}
# The title of the window that has the keyboard, empty for none.
xd_focused() {
    xdotool getwindowfocus getwindowname 2>/dev/null || true
}
# xd_has_focus <title>: whether the window with the keyboard is titled so.
xd_has_focus() {
    [ "$(xd_focused)" = "$1" ]
}
# xd_geometry <window>: "X Y WIDTH HEIGHT" of the window's client area on the screen, as the X
# server has it (once the window manager has moved a window, xdotool's answer can be off by its
# frame).
xd_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

# xd_pane_frame <window> <series>: the number k of the frame <series>k.PGM (k from 1, as many as
# there are) that the picture area shows exactly, or 0 for none.
xd_pane_frame() {
    local wid=$1 series=$2 files=() k=1 f
    while [ -f "$series$k.PGM" ]; do
        files+=("$series$k.PGM")
        k=$((k + 1))
    done
    [ ${#files[@]} -gt 0 ] || { echo 0; return 0; }
    f=$(xd_pane "$wid" "${files[@]}") || true
    f=${f%.PGM}
    if [[ $f =~ ([0-9]+)$ ]]; then echo "${BASH_REMATCH[1]}"; else echo 0; fi
}
# xd_pane_within <window> <series> <low> <high>: whether the picture area shows one of the frames
# low to high.
xd_pane_within() {
    local k
    k=$(xd_pane_frame "$1" "$2")
    [ "$k" -ge "$3" ] && [ "$k" -le "$4" ]
}
