#!/usr/bin/env bash
# Sets the machine up, builds Kestrava and starts it in the player's folder:
# the folder given as the first argument, or else kestrava in the XDG data
# directory ($XDG_DATA_HOME, by default ~/.local/share). The folder is made
# when it is missing, gets the game's two sounds (SHOOT.WAV, CRASH.WAV) where
# it has none of its own, and keeps the high-score files (HSA_LV1.DAT ...).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/../build"
bash "$here/setup.sh"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Kestrava is built (build/kestrava), but there is no display to open its window on." >&2
  echo "Run this from a desktop session." >&2
  exit 1
fi

# A relative XDG_DATA_HOME is not valid and is ignored, as the XDG rules say.
data_home="${XDG_DATA_HOME:-}"
case "$data_home" in
  /*) ;;
  *) data_home="${HOME:?HOME is not set}/.local/share" ;;
esac
folder="${1:-$data_home/kestrava}"
if ! mkdir -p -- "$folder"; then
  echo "Cannot make the folder $folder for the sounds and high scores." >&2
  exit 1
fi
"$build/tools/kestrava-wavemaker" "$folder"
cd -- "$folder"
exec "$build/kestrava"
