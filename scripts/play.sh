#!/usr/bin/env bash
# Sets the machine up, builds Kestrava and starts it. The high-score files
# (HSA_LV1.DAT ...) and the wave files are read from the directory you run this in.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/setup.sh"
exec "$here/../build/kestrava"
