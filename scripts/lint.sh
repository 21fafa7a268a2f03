#!/usr/bin/env bash
# The lint step of ./test, also run by hand after a build:
#
#   scripts/lint.sh [BUILD_DIR]     (default build/gcc; any configured build of the tree will do)
#
#  1. The layer check (scripts/lint.py layers): each layer includes only the headers of the layers
#     it may use (a header-only include would slip past the linker), only src/platform includes Qt
#     or POSIX headers, and every .cpp and .h under src/, tests/, bench/, fuzz/, examples/ and
#     tools/ is named by a build file, none of which picks sources by a pattern.
#  2. clang-tidy 14 with the checks of .clang-tidy (tests/.clang-tidy relaxes one for GoogleTest's
#     macros) over every source the build compiles, the fuzz targets included, in parallel.
#     Headers are checked through the sources that include them.
#
# clang-tidy's clean results are kept outside the clone, in TV_LINT_CACHE (default
# ${XDG_CACHE_HOME:-~/.cache}/pgmmovie/clang-tidy), each under a key made of the tool's version,
# the .clang-tidy files, the source's compile arguments and the contents of every file the
# compiler reads for it (scripts/lint.py stale). A source whose key has a clean result is not
# linted again; any change to what decides its findings changes the key. A source with findings
# is linted on every run. TV_LINT_CACHE=off lints everything; results unused for 30 days go.
# Exits non-zero on any finding. TV_LINT_JOBS sets the parallel runs (default: the CPUs we may use).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/gcc}
jobs=${TV_LINT_JOBS:-$(nproc)}
tidy=${CLANG_TIDY:-clang-tidy-14}
extra=--extra-arg=-Wno-unknown-warning-option
cache=${TV_LINT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pgmmovie/clang-tidy}

echo "layers and build lists"
python3 "$root/scripts/lint.py" layers

if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: $build/compile_commands.json is missing; configure a build first" >&2
  exit 2
fi
db=$build/lint
python3 "$root/scripts/lint.py" compdb "$build" "$db" >"$db.files"

# The sources to lint, each as two lines: its cache key ("-" for none) and its path.
if [ "$cache" = off ]; then
  sed 's/^/-\n/' "$db.files" >"$db.todo"
  cache=
else
  mkdir -p "$cache"
  find "$cache" -type f -mtime +30 -delete 2>/dev/null || true
  TIDY=$tidy TIDY_EXTRA=$extra JOBS=$jobs \
    python3 "$root/scripts/lint.py" stale "$db" "$cache" <"$db.files" >"$db.todo"
fi
echo "clang-tidy: $(($(wc -l <"$db.todo") / 2)) of $(wc -l <"$db.files") sources to lint, $jobs at a time"

# One run a file; only a failing run's output is shown, so parallel runs do not interleave. A clean
# run is recorded under the file's key.
export tidy db extra cache
xargs -a "$db.todo" -d '\n' -P "$jobs" -n 2 -r bash -c '
  out=$("$tidy" -p "$db" --quiet "$extra" "$2" 2>&1) || {
    printf "%s\n" "$out" | grep -v "warnings\? generated\.$"
    exit 1
  }
  if [ -n "$cache" ] && [ "$1" != - ]; then
    mkdir -p "$cache/${1:0:2}" && : >"$cache/${1:0:2}/${1:2}"
  fi' lint-file || {
  echo "clang-tidy found faults (see above)"
  exit 1
}
echo "clang-tidy: clean"
