# Sourced by ./run and the end-to-end test: a private virtual X server, and real input into a
# program's window on it (xdotool), with screenshots (xwd and convert).

# xd_start <folder>: starts Xvfb on a free display (it picks the number itself, so runs side by
# side never clash) and exports DISPLAY. Sets XD_PID. XD_SCREEN sets the screen (1024x768x24).
# -noreset: the server would otherwise reset whenever its last client leaves (an xdotool call
# that ends before the program under test has connected), and a program connecting during that
# reset is refused or kept waiting.
xd_start() {
    local dir=$1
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

xd_stop() {
    [ -n "${XD_PID:-}" ] || return 0
    kill "$XD_PID" 2>/dev/null || true
    wait "$XD_PID" 2>/dev/null || true
    XD_PID=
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
