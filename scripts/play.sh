#!/usr/bin/env bash
# Sets the machine up, builds Kestrava and starts it in the player's folder
# (the folder given as the first argument, or else kestrava in the XDG data
# directory); build/kestrava-launcher, the same launcher the installed game
# has, makes the folder and its sounds where they are missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/setup.sh"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Kestrava is built (build/kestrava), but there is no display to open its window on." >&2
  echo "Run this from a desktop session." >&2
  exit 1
fi
exec "$here/../build/kestrava-launcher" "$@"
