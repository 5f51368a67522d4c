#!/usr/bin/env bash
# The game on a native Wayland session: weston (its X11 back end and kiosk
# shell) runs inside the test's own Xvfb, the game is its Wayland client, and
# the keys sent to Xvfb through XTest reach weston's seat and from there the
# game. A ten-key game is played on the keypad with Num Lock off (Qt's
# Wayland plug-in marks no keypad key, so only the scan code tells them) and
# a katakana game by key position on the US layout; every key must be
# judged a hit, and each game ends on its tenth miss.
# Usage: wayland.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

command -v weston >/dev/null || e2e_fail "weston is missing (scripts/setup.sh --tests installs it)"

work="$(mktemp -d)"
weston_pid=""
trap 'stop_game; [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; stop_display; rm -rf "$work"' EXIT

start_display 1280x1024x24

# weston keeps its socket in XDG_RUNTIME_DIR, which must be the user's own.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=kestrava-wayland
# Xvfb has no GL: weston draws with pixman.
weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$WAYLAND_DISPLAY" --use-pixman \
  --width=1024 --height=768 --no-config --idle-time=0 --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston_pid=$!
# Clients may connect once the socket is there: weston makes it after its
# back end is up, and answers from its event loop, which runs once the shell
# is loaded too.
wait_until 200 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || {
  cat "$work/weston.log" "$work/weston.out" >&2
  e2e_fail "weston opened no socket"
}

# Keys go to the window that has the X focus: weston's output window.
WID="$(timeout 20 xdotool search --sync --classname '^weston-' 2>/dev/null | head -n 1 || true)"
[ -n "$WID" ] || e2e_fail "weston's window did not appear on Xvfb"

GAME_LOG="$work/game.log"
(cd "$work" && QT_QPA_PLATFORM=wayland QT_LOGGING_RULES="kestrava.game.debug=true" \
   exec "$exe" >"$GAME_LOG" 2>&1) &
GAME_PID=$!
wait_log 'set up course 1 level 1' 1
# A Wayland client: no window of the game's on the X server itself.
[ -z "$(xdotool search --name '^Kestrava$' 2>/dev/null || true)" ] || e2e_fail "the game opened an X window"
# Num Lock is off: weston turns it on only when its configuration says
# numlock-on (it reads none here), and Xvfb, which sends it the keys, has it off.
xset q | grep -Eq 'Num Lock: +off' || e2e_fail "Num Lock is on in Xvfb"

# The keypad's keys as they are with Num Lock off: no digit, only a place.
keypad_off=(KP_Insert KP_End KP_Down KP_Next KP_Left KP_Begin KP_Right KP_Home KP_Up KP_Prior)

# play_and_end COURSE KEYS_FROM: five hits with the keys that KEYS_FROM names
# for each falling byte, then ten misses end the game; the end message
# closes on Return.
play_and_end() {
  local course="$1" keys_from="$2" n byte before ended
  start_playing "$course" 1
  for n in 1 2 3 4 5; do
    byte="$(grep -E 'character [0-9A-F]{2} ' "$GAME_LOG" | tail -n 1 | sed -E 's/.*character ([0-9A-F]{2}) .*/\1/')"
    before="$(log_count 'judged hit')"
    xdotool key "$("$keys_from" "$byte")"
    wait_log 'judged hit' $(( before + 1 ))
  done
  miss 10
  # The message box is a window of weston's, not of Xvfb: Return until it closes.
  # A Return too many would start the next game, so each waits for its effect.
  ended="$(log_count 'game over score [0-9]+ misses 10')"
  for n in 1 2 3 4 5; do
    sleep 0.5
    focus_game
    xdotool key Return
    if wait_until 20 game_over_since "$ended"; then
      activate_game
      return 0
    fi
  done
  e2e_fail "the end message did not close on Return"
}

# The kiosk shell does not hand the main window the keyboard back when a box
# goes, as a desktop would, nor always at once when the window first shows:
# a click on the play field (in the middle of the output, where the shell
# centres the window; a click there does nothing in the game) does.
activate_game() {
  focus_game
  xdotool mousemove 512 384 click 1
  sleep 0.2
}

game_over_since() {
  [ "$(log_count 'game over score [0-9]+ misses 10')" -gt "$1" ]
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
