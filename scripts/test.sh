#!/usr/bin/env bash
# Sets the machine up, builds Kestrava and runs every test. Tests of the window
# use Qt's offscreen platform; the end-to-end tests start their own Xvfb (and
# weston for the Wayland one). Then the whole suite once more, built with the
# address and undefined-behaviour sanitizers in build-asan/, where any report
# fails (tests/sanitizer/run-suite.sh); the fuzzers run last, a minute each,
# from their own clang build (fuzz.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/setup.sh" --tests
cd "$here/../build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
bash "$here/../tests/sanitizer/run-suite.sh"
bash "$here/fuzz.sh"
