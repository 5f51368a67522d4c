#!/usr/bin/env bash
# Installs the Debian packages Kestrava needs that are not yet on this machine,
# then configures and builds it in build/. Run by play.sh, which gets only
# what playing needs built, and by test.sh with --tests, which gets
# everything: the tests, benchmarks and tools too.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What the game is built and played with: build tools, fontconfig's headers
# (start-up reads the font configuration while it connects to the display),
# Qt 6 Widgets and Test with its Japanese translations (the buttons of the
# standard dialogs), the fonts the window draws with (a Japanese face for kana
# and kanji, a serif face for the Latin captions, a face with the replacement
# mark), the headers of SDL2 (loaded when sound is switched on), and the X
# test extension the held-keys test is built with.
packages=(
  g++ cmake make pkg-config
  libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland qt6-translations-l10n
  fonts-ipafont-gothic fonts-liberation fonts-dejavu-core
  libsdl2-dev libxtst-dev
  libqt6sql6-sqlite  # the coach keeps every game in SQLite through Qt SQL
)
# With --tests, also what the tests run on: a private X server and the tools
# that drive and look at it, a private audio server, a Japanese input method
# with its own message bus, the desktop-entry and AppStream validators,
# clang with its libFuzzer and sanitizer runtimes, and a Wayland compositor
# (weston, run on the private X server) for the game on a native Wayland
# session, with xset to read that server's Num Lock and setxkbmap to switch
# its keyboard layout, and a window manager.
with_tests=false
if [ "${1:-}" = "--tests" ]; then
  shift
  with_tests=true
  packages+=(
    xvfb xauth xdotool x11-utils imagemagick libc-bin procps
    pulseaudio pulseaudio-utils
    dbus-daemon ibus ibus-mozc
    desktop-file-utils appstream
    clang-14 libclang-rt-14-dev
    weston x11-xserver-utils x11-xkb-utils
    openbox  # a window manager's frames around the coach beside the game
    at-spi2-core python3-pyatspi  # the accessibility bus, and reading the game's tree off it
  )
  # The Debian package is built, checked and unpacked by a test, and the
  # manual pages are checked with man's own warnings.
  packages+=(debhelper dpkg-dev fakeroot lintian man-db groff-base)
fi
# Further packages named on the command line come on top (bench/setup-bench.sh
# names what its benchmarks need, which the game itself does not).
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
if $with_tests; then
  cmake --build "$root/build" -j "$jobs"
else
  # Playing needs the game, the sound maker the launcher runs (the launcher
  # itself is written when CMake configures) and the coach beside the game;
  # the tests are built by the test command, on top of the same build.
  cmake --build "$root/build" -j "$jobs" --target kestrava kestrava-wavemaker kestrava-coach
fi
