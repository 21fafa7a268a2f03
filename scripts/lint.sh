#!/usr/bin/env bash
# The lint step of ./test, also run by hand after a build:
#
#   scripts/lint.sh [BUILD_DIR]     (default build/gcc; any configured build of the tree will do)
#
#  1. The layer check (scripts/lint.py layers): no file of a layer includes a header of a layer
#     above it (a header-only include would slip past the linker), only src/platform includes Qt
#     or POSIX headers, and every .cpp and .h under src/, tests/, bench/, fuzz/, examples/ and
#     tools/ is named by a build file, none of which picks sources by a pattern.
#  2. clang-tidy 14 with the checks of .clang-tidy (tests/.clang-tidy relaxes one for GoogleTest's
#     macros) over every source the build compiles, the fuzz targets included, in parallel.
#     Headers are checked through the sources that include them.
# Exits non-zero on any finding. TV_LINT_JOBS sets the parallel runs (default: the CPUs we may use).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/gcc}
jobs=${TV_LINT_JOBS:-$(nproc)}
tidy=${CLANG_TIDY:-clang-tidy-14}

echo "layers and build lists"
python3 "$root/scripts/lint.py" layers

if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint: $build/compile_commands.json is missing; configure a build first" >&2
  exit 2
fi
db=$build/lint
python3 "$root/scripts/lint.py" compdb "$build" "$db" >"$db.files"
echo "clang-tidy: $(wc -l <"$db.files") sources, $jobs at a time"

# One run a file; only a failing run's output is shown, so parallel runs do not interleave.
export tidy db
xargs -a "$db.files" -d '\n' -P "$jobs" -n 1 bash -c '
  out=$("$tidy" -p "$db" --quiet --extra-arg=-Wno-unknown-warning-option "$1" 2>&1) && exit 0
  printf "%s\n" "$out" | grep -v "warnings\? generated\.$"
  exit 1' lint-file || {
  echo "clang-tidy found faults (see above)"
  exit 1
}
echo "clang-tidy: clean"
