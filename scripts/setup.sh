#!/usr/bin/env bash
# Installs the Debian packages Kestrava needs that are not yet on this machine,
# then configures and builds it in build/. Sourced by play.sh and test.sh.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Build tools, fontconfig's headers (start-up reads the font configuration
# while it connects to the display), Qt 6 Widgets and Test with its Japanese
# translations (the buttons of the standard dialogs), the fonts the window
# draws with (a Japanese face for kana and kanji, a serif face for the Latin
# captions), and what the end-to-end tests drive the real window with.
packages=(
  g++ cmake make pkg-config
  libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland qt6-translations-l10n
  fonts-ipafont-gothic fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick libc-bin libxtst-dev fonts-dejavu-core
)
# Packages named on the command line come on top (bench/setup-bench.sh names
# what its benchmarks need, which the game itself does not).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="${KESTRAVA_BUILD_TYPE:-RelWithDebInfo}"
cmake --build "$root/build" -j "$jobs"
