#!/usr/bin/env bash
# The game as a native Wayland client of weston (weston-session.sh). A
# ten-key game is played on the keypad with Num Lock off (Qt's Wayland
# plug-in marks no keypad key, so only the scan code tells them) and
# a katakana game by key position on the US layout; every key must be
# judged a hit, and each game ends on its tenth miss.
# Usage: wayland.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"
source "$here/weston-session.sh"

work="$(mktemp -d)"
trap 'stop_game; stop_weston; stop_display; rm -rf "$work"' EXIT

start_display 1280x1024x24
start_weston "$work"
start_game_on_weston "$exe" "$work"
# Num Lock is off: weston turns it on only when its configuration says
# numlock-on (it reads none here), and Xvfb, which sends it the keys, has it off.
xset q | grep -Eq 'Num Lock: +off' || e2e_fail "Num Lock is on in Xvfb"

# The keypad's keys as they are with Num Lock off: no digit, only a place.
keypad_off=(KP_Insert KP_End KP_Down KP_Next KP_Left KP_Begin KP_Right KP_Home KP_Up KP_Prior)

# play_and_end COURSE KEYS_FROM: five hits with the keys that KEYS_FROM names
# for each falling byte, then ten misses end the game; the end message
# closes on Return.
play_and_end() {
  local course="$1" keys_from="$2" n byte before
  start_playing "$course" 1
  for n in 1 2 3 4 5; do
    byte="$(grep -E 'character [0-9A-F]{2} ' "$GAME_LOG" | tail -n 1 | sed -E 's/.*character ([0-9A-F]{2}) .*/\1/')"
    before="$(log_count 'judged hit')"
    xdotool key "$("$keys_from" "$byte")"
    wait_log 'judged hit' $(( before + 1 ))
  done
  miss 10
  close_end_message_on_weston
}

keypad_key() {
  echo "${keypad_off[$(( 16#$1 - 0x30 ))]}"
}

activate_game
choose_by_menu c t 'set up course 3 level 1$'
play_and_end 3 keypad_key
echo "ten-key: five keypad digits with Num Lock off, each a hit"

choose_by_menu c k 'set up course 2 level 1$'
play_and_end 2 key_for_byte
echo "katakana: five kana by key position, each a hit"

# 終了 in the File menu ends the program, with status 0 (and, in the
# sanitizer run, its leak check done).
game_ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }
for attempt in 1 2 3 4 5; do
  game_menu f x
  wait_until 30 game_ended && break
done
game_ended || e2e_fail "the game did not end after 終了"
wait "$GAME_PID" || e2e_fail "the game exited with status $?"
GAME_PID=""

[ "$(log_count 'judged hit')" -eq 10 ] || e2e_fail "$(log_count 'judged hit') hits were judged, not 10"
[ "$(log_count 'judged miss')" -eq 20 ] || e2e_fail "$(log_count 'judged miss') misses were judged, not 20"
[ "$(log_count 'judged ignored')" -eq 0 ] || e2e_fail "a key was ignored"
echo "PASS: a ten-key game on the keypad and a katakana game by key position under weston"
