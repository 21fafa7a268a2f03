#!/usr/bin/env bash
# The viewer as assistive technology sees it: on its own virtual X server and its own session bus
# with the accessibility bus, read and driven through AT-SPI by atspi_check.py (pyatspi).
#
#   atspi_e2e.sh <pgmmovie> <pgmseries> <xdrive.sh> <atspi_check.py>
set -euo pipefail
if [ -z "${TV_ATSPI_SESSION:-}" ]; then
    # A private session bus, so that nothing of the machine's own desktop takes part.
    exec env TV_ATSPI_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
viewer=$1
series=$2
. "$3"
check=$4

work=$(mktemp -d)
pid=
bus=
cleanup() {
    xd_reap "$pid" "$bus"
    rm -rf "$work"
}
trap cleanup EXIT

xd_start "$work"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
sleep 0.5
"$series" "$work" walk 3 320 240
cd "$work"
xd_asan_x11
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$viewer" >"$work/viewer.log" 2>&1 &
pid=$!
xd_window "PGM Movie - Tolvane" >/dev/null || { echo "FAIL: no window" >&2; exit 1; }
if ! /usr/bin/python3 "$check" "PGM Movie - Tolvane" walk3 "walk3.PGM, 320 x 240"; then
    echo "--- viewer output" >&2
    cat "$work/viewer.log" >&2
    exit 1
fi
