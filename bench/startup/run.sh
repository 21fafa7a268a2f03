#!/usr/bin/env bash
# Installs BUILD_DIR into a temporary prefix and measures the installed viewer's start-up against
# the bare Qt window and against the same controls in plain Qt, all launched from that prefix.
#
#   bench/startup/run.sh BUILD_DIR [benchmark flags]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
manifest=$build/install_manifest.txt

# Installing rewrites the build tree's manifest, which a real install from this tree still needs:
# keep it and put it back, one install at a time.
(
    flock 9
    [ -e "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
    status=0
    cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || status=$?
    if [ -e "$work/manifest.saved" ]; then
        cp -p "$work/manifest.saved" "$manifest"
    else
        rm -f "$manifest"
    fi
    [ "$status" -eq 0 ] || { cat "$work/install.log" >&2; exit "$status"; }
) 9>"$build/.install-lock"

viewer=$work/prefix/bin/pgmmovie
if [ ! -x "$viewer" ]; then
    echo "This build installs no pgmmovie yet: nothing to measure." >&2
    exit 1
fi
# The yardsticks start from the same folder as the viewer.
cp "$build/bench/startup/startup_bare_window" "$build/bench/startup/startup_controls_window" \
    "$work/prefix/bin/"
"$build/bench/startup/startup_bench" --viewer="$viewer" --bare="$work/prefix/bin/startup_bare_window" \
    --controls="$work/prefix/bin/startup_controls_window" "$@"
