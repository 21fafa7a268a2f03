#!/usr/bin/env bash
# Drives the gallery on its own Xvfb with real input: the splash closes on a key, the Edit menu's
# entries follow the focus, a popup pick is reported, Ctrl with a shortcut letter runs its command,
# the scroll view auto-scrolls while dragging, a click on a Windows menu entry opens the text
# editor, which survives Paste from the empty clipboard and reports a change when left, and
# "Print" through the print dialog writes a PDF of three pages. Screenshots of each window are left
# in the output folder for a person to look at.
#
#   gallery_e2e.sh <tvgallery> <xdrive.sh> [<output folder>]
set -euo pipefail

gallery=$1
. "$2"
shots=${3:-$(mktemp -d)}
mkdir -p "$shots"
work=$(mktemp -d)
cleanup() {
    xd_stop
    rm -rf "$work"
}
trap cleanup EXIT

# To standard error: a failure inside $(window ...) must not vanish into the variable.
fail() {
    {
        echo "FAIL: $*"
        echo "---- gallery log"
        cat "$work/log" || true
    } >&2
    exit 1
}

xd_start "$work"
XD_WAIT_TITLE="Welcome - Tolvane" xd_viewer "$work" "$work/log" "$gallery" --print-to "$work/gallery.pdf" ||
    fail "no window 'Welcome - Tolvane'"
app_pid=$XD_APP
splash=$XD_WID

# wait_log PATTERN: waits until the gallery has reported a line matching PATTERN.
wait_log() {
    for _ in $(seq 100); do
        grep -q -- "$1" "$work/log" && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "the gallery ended while waiting for '$1'"
        sleep 0.1
    done
    fail "no report matching '$1'"
}
# window NAME: the id of the visible window whose title is NAME; gone NAME: waits until there is
# none.
window() {
    xd_window "$1" || fail "no window '$1'"
}
gone() {
    xd_gone "$1" || fail "window '$1' is still open"
}
# shot WINDOW NAME: a screenshot for a person, a moment after the window came so that it has
# painted (no check reads it).
shot() {
    sleep 0.4
    import -window "$1" "$shots/$2.png" || fail "screenshot $2"
}
# The X server hands the program its focus change and clicks before the keys sent after them, so
# neither needs a wait; what they do is waited for in the gallery's reports.
focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}
click_at() { # window x y
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The splash window comes first, over the main window, and goes at the first key.
shot "$splash" splash
focus "$splash"
xdotool key x
wait_log "splash closed"
gone "Welcome - Tolvane"

main=$(window "Gallery - Tolvane")
shot "$main" main
# The Edit entries follow the focus: enabled on the name field, disabled on the popup.
focus "$main"
click_at "$main" 150 73
wait_log "menu cut=0 copy=0 paste=0"
click_at "$main" 150 38
wait_log "menu cut=1 copy=1 paste=1"
# A click on the popup opens its list; pick the next entry with the keyboard.
click_at "$main" 150 73
sleep 1
import -window root "$shots/popup-open.png" || fail "screenshot popup-open"
xdotool key Down Return
wait_log "picked Green"

# Ctrl+D opens the dialog through the menu bar's shortcut table.
focus "$main"
xdotool key ctrl+d
dialog=$(window "Dialog - Tolvane")
shot "$dialog" dialog
click_at "$dialog" 160 125
gone "Dialog - Tolvane"
wait_log "dialog closed"

# The scroll view auto-scrolls while a drag lingers at its right edge.
focus "$main"
xdotool key ctrl+l
scroll=$(window "Scroll View - Tolvane")
shot "$scroll" scroll-start
xdotool mousemove --window "$scroll" 60 60 mousedown 1
for x in 80 120 160 200 240 280; do
    xdotool mousemove --window "$scroll" "$x" 60
    sleep 0.05
done
# Each move in the band along the right edge scrolls a step.
for _ in $(seq 20); do
    xdotool mousemove --window "$scroll" 288 62
    sleep 0.03
    xdotool mousemove --window "$scroll" 289 60
    sleep 0.03
done
xdotool mouseup 1
wait_log "drag ended"
grep "drag ended" "$work/log" | tail -n1 | grep -Eq "h=[1-9]" || fail "the view did not scroll right"
shot "$scroll" scroll-dragged

# The text editor reports a change only when it is left. Paste with the clipboard still empty, as
# this X server's is, inserts nothing and is no change.
# The editor opens from the Windows menu with the mouse: the gallery's own entries are enabled.
xdotool windowraise "$main"
focus "$main"
click_at "$main" 110 10
sleep 0.5
click_at "$main" 138 73
editor=$(window "Text Editor - Tolvane")
focus "$editor"
click_at "$editor" 150 120
xdotool key ctrl+v
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the gallery ended on Paste with an empty clipboard"
click_at "$editor" 150 20
sleep 0.5
grep -q "text changed" "$work/log" && fail "Paste from an empty clipboard changed the text"
click_at "$editor" 150 120
xdotool type --delay 30 "Hello"
sleep 0.5
grep -q "text changed" "$work/log" && fail "typing alone reported a change"
click_at "$editor" 150 20
wait_log "text changed"
shot "$editor" editor

# Print through the print dialog, to the PDF file the gallery offers.
focus "$main"
xdotool key ctrl+p
printdlg=$(window "Print")
sleep 0.5
shot "$printdlg" print-dialog
focus "$printdlg"
xdotool key Return
wait_log "printed"
xd_until 10 test -s "$work/gallery.pdf" || fail "no PDF was written"
pages=$(pdfinfo "$work/gallery.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 3 ] || fail "the PDF has '$pages' pages, not 3"
cp "$work/gallery.pdf" "$shots/gallery.pdf"

# Ctrl+W closes the main window, and the windows it owns with it; the program then ends cleanly.
focus "$main"
xdotool key ctrl+w
xd_ended "$app_pid" || fail "the gallery is still running after its main window closed"
XD_APP=
[ "$XD_STATUS" = 0 ] || fail "the gallery ended with status $XD_STATUS"

echo "gallery e2e: all steps passed; screenshots in $shots"
