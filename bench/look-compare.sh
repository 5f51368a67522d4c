#!/usr/bin/env bash
# Whether two builds of the game look the same: each is started on a private
# Xvfb and its window is photographed at rest, with a menu open, during a game
# and at the game's end message. The falling character is chosen at random,
# so in the game's picture the play field is left out of the comparison and
# only its ink is described.
# Prints how many pixels differ in each picture; the pictures stay in OUT_DIR.
#
# Usage: bash bench/look-compare.sh OLD_EXE NEW_EXE [OUT_DIR]
set -euo pipefail
old="$(realpath "$1")"
new="$(realpath "$2")"
out="${3:-$(mktemp -d)}"
mkdir -p "$out"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/tests/e2e/xvfb-session.sh"
source "$root/tests/e2e/game-session.sh"
trap 'stop_game; stop_display' EXIT
start_display 1280x1024x24
export QT_QPA_PLATFORM=xcb HOME="$(mktemp -d)"
unset DBUS_SESSION_BUS_ADDRESS

# shoot NAME EXE: the three pictures of one build.
shoot() {
  local work
  work="$(mktemp -d)"
  start_game "$2" "$work"
  sleep 1.5
  import -window "$WID" "$out/$1-rest.png"
  window_geometry "$WID"
  xdotool key alt+c
  sleep 0.8
  import -window root -crop "$(( WW + 40 ))x$(( WH + 40 ))+$(( WX - 20 ))+$(( WY - 20 ))" \
    "$out/$1-menu.png"
  xdotool key Escape
  sleep 0.3
  xdotool key Escape
  sleep 0.3
  focus_game
  start_playing 1 1
  sleep 1
  # A moment when the character is on the field.
  for try in $(seq 1 20); do
    import -window "$WID" "$out/$1-game.png"
    [ "$(convert "$out/$1-game.png" -crop 201x297+192+43 -format '%[max]' info:)" != 0 ] && break
    sleep 0.07
  done
  # The end message, once ten misses end the game.
  miss 10
  local box
  box="$(wait_dialog ゲーム終了)"
  sleep 0.5
  import -window "$box" "$out/$1-message.png"
  stop_game
  rm -rf "$work"
}
shoot before "$old"
shoot after "$new"

# differing PICTURE [MASK]: the number of pixels that differ.
differing() {
  compare -metric AE "$out/before-$1.png" "$out/after-$1.png" "$out/diff-$1.png" 2>&1 || true
}
echo "pixels that differ: at rest $(differing rest), menu open $(differing menu)," \
  "end message $(differing message)"
# During a game: everything but the play field (192,43 .. 392,339 in the picture).
for shot in before after; do
  convert "$out/$shot-game.png" -fill black -draw "rectangle 192,43 392,339" "$out/$shot-game-nofield.png"
done
echo "during a game, outside the play field: $(compare -metric AE "$out/before-game-nofield.png" \
  "$out/after-game-nofield.png" "$out/diff-game.png" 2>&1 || true)"
for shot in before after; do
  echo "play field ink $shot: $(convert "$out/$shot-game.png" -crop 201x297+192+43 +repage \
    -fill black -opaque black -trim -format '%wx%h at %X%Y' info:)"
done
echo "(pictures in $out)"
