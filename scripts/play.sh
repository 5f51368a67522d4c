#!/usr/bin/env bash
# Sets the machine up, builds Kestrava and starts it. The high-score files
# (HSA_LV1.DAT ...) and the wave files are read from the directory you run this in.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/setup.sh"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Kestrava is built (build/kestrava), but there is no display to open its window on." >&2
  echo "Run this from a desktop session." >&2
  exit 1
fi
exec "$here/../build/kestrava"
