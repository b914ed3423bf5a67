#!/bin/sh
# The oldest compilers the game is built with: each builds the game, its module and its
# tests in a clean folder of its own, warnings as errors and not one warning shown, and
# runs the unit tests there.
# Usage: compilers_test.sh SOURCE_DIR WORK_DIR COMPILER... (WORK_DIR is emptied first)
set -u
source=$1 work=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/checks.sh"

for compiler in "$@"; do
  name=$(basename "$compiler")
  build=$work/$name
  if ! command -v "$compiler" >/dev/null; then
    fail "$compiler is not installed (make deps brings it)"
    continue
  fi
  echo "== $("$compiler" --version | head -n 1)"
  if ! cmake -S "$source" -B "$build" -G Ninja "-DCMAKE_CXX_COMPILER=$compiler" -DGOOIBAK_WERROR=ON \
       -DGOOIBAK_WINDOW=ON -DGOOIBAK_SOUND=ON -DGOOIBAK_RELEASE_TESTS=OFF >"$work/$name-configure.log" 2>&1; then
    tail -n 30 "$work/$name-configure.log"
    fail "$name: the configure"
    continue
  fi
  if ! cmake --build "$build" >"$work/$name-build.log" 2>&1; then
    grep -E -A3 'error|warning' "$work/$name-build.log" | head -n 60
    fail "$name: the build"
    continue
  fi
  grep -q 'warning:' "$work/$name-build.log" && fail "$name warns:
$(grep -A3 'warning:' "$work/$name-build.log" | head -n 40)"
  # The unit tests, each with the home of its own that the build gave it.
  if (cd "$build" && ctest -L unit --no-tests=error --output-on-failure -j"$(nproc)" >"$work/$name-tests.log" 2>&1); then
    echo "   $(grep -E 'tests passed' "$work/$name-tests.log")"
  else
    grep -E -B2 -A20 'Failed|\*\*\*' "$work/$name-tests.log" | head -n 80
    fail "$name: the unit tests"
  fi
done

[ $failures = 0 ] && echo "built without a warning and the unit tests passed with: $*" && rm -rf "$work"
exit $((failures > 0))
