#!/usr/bin/env bash
# The viewer as assistive technology sees it: on its own virtual X server and its own session bus
# with the accessibility bus, read and driven through AT-SPI by atspi_check.py (pyatspi); then a
# play through AT-SPI, whose end the status bar's name tells (atspi_status.py).
#
#   atspi_e2e.sh <pgmmovie> <pgmseries> <xdrive.sh> <atspi_check.py> <atspi_status.py>
set -euo pipefail
if [ -z "${TV_ATSPI_SESSION:-}" ]; then
    # A private session bus, so that nothing of the machine's own desktop takes part.
    exec env TV_ATSPI_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
viewer=$1
series=$2
. "$3"
check=$4
status=$5

work=$(mktemp -d)
bus=
cleanup() {
    xd_reap "$bus"
    rm -rf "$work"
}
trap cleanup EXIT
bus_up() {
    xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix
}

xd_start "$work"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
# The launcher puts its bus's address on the root window once the bus is up.
xd_until 20 bus_up || { echo "FAIL: the accessibility bus did not start" >&2; cat "$work/bus.log" >&2; exit 1; }
"$series" "$work" walk 3 320 240
xd_viewer "$work" "$work/viewer.log" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$viewer" ||
    { echo "FAIL: no window" >&2; exit 1; }
if ! /usr/bin/python3 "$check" "$XD_TITLE" walk3 "walk3.PGM, 320 x 240"; then
    echo "--- viewer output" >&2
    cat "$work/viewer.log" >&2
    exit 1
fi
if ! /usr/bin/python3 "$status" "$XD_TITLE" walk "end of walk: 3 frames"; then
    echo "--- viewer output" >&2
    cat "$work/viewer.log" >&2
    exit 1
fi
