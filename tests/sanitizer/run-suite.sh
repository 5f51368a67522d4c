#!/usr/bin/env bash
# Builds the whole game, its tests and benchmarks with the address and
# undefined-behaviour sanitizers in build-asan/ (Debug, so Qt's own asserts
# are on) and runs every test there, the end-to-end scripts with the
# sanitized executable among them. Each sanitized process writes what it
# finds into build-asan/sanitizer-reports/, so a report from a game that a
# script runs in the background counts as much as one from a test program:
# any report fails the run. Needs the packages `setup.sh --tests` installs;
# test.sh runs it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build-asan"
jobs="$(nproc 2>/dev/null || echo 2)"

# clang rather than gcc: its undefined-behaviour checks share the address
# sanitizer's runtime, so their reports too go where log_path says (gcc's
# separate runtime prints them on stderr only, lost with a background game's
# output).
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKESTRAVA_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$build" -j "$jobs"

reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Some tests run the game as another user (nobody): they must be able to report too.
chmod 1777 "$reports"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"

cd "$build"
status=0
ctest --output-on-failure -j "$jobs" 2>&1 | tee "$build/ctest.log" || status=$?
echo "sanitizer run: $(grep -Ec '^ *[0-9]+/[0-9]+ Test +#' "$build/ctest.log") tests ran in build-asan/"

shopt -s nullglob
found=("$reports"/*)
if [ "${#found[@]}" -gt 0 ]; then
  echo "Sanitizer reports (${#found[@]}):" >&2
  for report in "${found[@]}"; do
    echo "--- $report" >&2
    cat "$report" >&2
  done
  exit 1
fi
exit "$status"
