#!/usr/bin/env bash
# Builds the fuzzers with clang in build-fuzz/ (apart from the game's own
# build) and runs each for KESTRAVA_FUZZ_SECONDS (60 unless set), side by
# side. Fails on a crash, a broken property, a leak or a hang; the input that
# did it is kept in build-fuzz/artifacts/. Needs the packages `setup.sh --tests`
# installs; test.sh runs it last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

cmake -S "$root/fuzz" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++-14 \
  -DFUZZ_SECONDS="${KESTRAVA_FUZZ_SECONDS:-60}"
cmake --build "$root/build-fuzz" -j "$jobs"
cd "$root/build-fuzz"
ctest --output-on-failure -j "$jobs"
grep -h ', exit status ' Testing/Temporary/LastTest.log
