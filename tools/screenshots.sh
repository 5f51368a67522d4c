#!/usr/bin/env bash
# Makes the README's pictures on a private Xvfb: the main window during a
# game, the high-score view, and the JIS kana layout (tools/kanalayout).
# Usage: tools/screenshots.sh [BUILD_DIR [OUT_DIR]]   (defaults: build, docs)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
out="$(realpath "${2:-$root/docs}")"
source "$root/tests/e2e/xvfb-session.sh"
source "$root/tests/e2e/game-session.sh"

work="$(mktemp -d)"
trap 'stop_game; stop_display; rm -rf "$work"' EXIT
start_display 1024x768x24

# green_pixels FILE: how much of the picture is the 初級 colour.
green_pixels() {
  convert "$1" -fuzz 10% -fill black +opaque '#00ff00' -fill white -opaque '#00ff00' \
    -format '%[fx:int(mean*w*h)]' info:
}

# A ranking with a few games in it, so the view shows more than its defaults.
{ printf 'アルファベット\r\n初級\r\n'
  for entry in 'ゆき 26/12/18 212' 'KEN 26/12/19 187' 'はると 26/12/20 163' 'MIO 26/12/17 150'; do
    set -- $entry
    printf '%s\r\n%s\r\n %s\r\n' "$1" "$2" "$3"
  done
  for s in 120 110 100 90 80 70; do printf '*****\r\n53/01/06\r\n %d\r\n' "$s"; done
} | iconv -f UTF-8 -t SHIFT_JIS >"$work/HSA_LV1.DAT"

# The main window during a game: a few hits, then the frame of a tick that
# shows the falling character (it is visible only during part of each tick).
start_game "$build/kestrava" "$work"
start_playing 1 1
for hit in 1 2 3 4 5 6 7; do
  wait_log 'kestrava.game: character ' "$hit"
  code="$(grep -E 'kestrava.game: character ' "$GAME_LOG" | tail -n 1 | cut -d' ' -f3)"
  xdotool key "$(printf "\\x$code" | tr 'A-Z' 'a-z')"
done
wait_log 'kestrava.game: character ' 8
sleep 0.6
best=-1
for shot in $(seq 1 20); do
  import -window "$WID" "$work/game-$shot.png"
  green="$(green_pixels "$work/game-$shot.png")"
  if [ "$green" -gt "$best" ]; then
    best="$green"
    cp "$work/game-$shot.png" "$out/game.png"
  fi
  sleep 0.03
done
stop_game

# The high-score view, opened from 設定 > ハイスコア.
start_game "$build/kestrava" "$work"
sleep 0.5
game_menu m h
sleep 1
import -window "$WID" "$out/highscore.png"
stop_game

QT_QPA_PLATFORM=offscreen "$build/tools/kestrava-kanalayout" "$out/kana-layout.png"
echo "made $out/game.png, $out/highscore.png and $out/kana-layout.png"
