#!/usr/bin/env bash
# Sets the machine up, builds Kestrava and runs every test. Tests of the window
# use Qt's offscreen platform; the end-to-end tests start their own Xvfb; the
# fuzzers run last, a minute each, from their own clang build (fuzz.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/setup.sh" --tests
cd "$here/../build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"

# The Debian package: built once more from a copy of the source, checked with
# lintian, unpacked and started.
bash "$here/../tests/install/package.sh"

bash "$here/fuzz.sh"
