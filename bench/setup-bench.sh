#!/usr/bin/env bash
# Installs what the start-up comparison needs on top of the game's own
# packages and those the tests run on (Xvfb and its tools), then builds: the typing game it is measured against, the X DAMAGE
# headers its first-frame watcher is built with, and the profilers used to
# find where start-up time goes. The game's own install (scripts/setup.sh on
# its own) stays without them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" --tests tuxtype libxdamage-dev linux-perf valgrind strace ltrace
