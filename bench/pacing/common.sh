# Sourced by the pacing benchmarks: the X helpers (tools/xdrive.sh) and the peer players they are
# measured against.
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/xdrive.sh"

# pacing_need [--say] <tool>...: installs from Debian those of the tools that are missing (for this
# benchmark only); with --say, says so on standard error first.
pacing_need() {
    local say= tool sudo
    if [ "$1" = --say ]; then say=1; shift; fi
    local missing=()
    for tool in "$@"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
    [ ${#missing[@]} -gt 0 ] || return 0
    if [ -n "$say" ]; then echo "installing ${missing[*]} (for this benchmark only)" >&2; fi
    if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
    $sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
}
