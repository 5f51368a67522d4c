#!/usr/bin/env bash
# Sets the machine up, builds Kestrava and runs every test. Tests of the window
# use Qt's offscreen platform; the end-to-end tests start their own Xvfb (and
# weston for the Wayland one). Then the play command is tried on a copy of
# the source, the Debian package is built and checked,
# the whole suite runs once more, built with the address and
# undefined-behaviour sanitizers in build-asan/, where any report fails
# (tests/sanitizer/run-suite.sh), and the fuzzers run last, a minute each,
# from their own clang build (fuzz.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/setup.sh" --tests
cd "$here/../build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"

# The play command on a copy of the source: it builds only what playing
# needs and opens the window.
bash "$here/../tests/install/playcommand.sh"

# The Debian package: built once more from a copy of the source, checked with
# lintian, unpacked and started.
bash "$here/../tests/install/package.sh"

bash "$here/../tests/sanitizer/run-suite.sh"
bash "$here/fuzz.sh"
