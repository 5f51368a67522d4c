#!/usr/bin/env bash
# The coach beside the real game on a private display and session bus (run
# inside dbus-run-session): three games, one per course, each played by
# pressing the key the coach lights; a wrong key flashes red on the coach;
# each game's summary, the database after the three, the chart drawn. Last,
# the coach alone starts the game through the launcher and places itself
# clear of it.
# Usage: dbus-run-session -- coach-session.sh path/to/kestrava path/to/kestrava-coach path/to/coach-history-report
set -euo pipefail
game_exe="$(realpath "$1")"
coach_exe="$(realpath "$2")"
report="$(realpath "$3")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"
source "$here/../e2e/game-session.sh"
source "$here/coach-log.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_fail "no session bus: run inside dbus-run-session"

work="$(mktemp -d)"
COACH_PID=""
cleanup() {
  stop_game
  [ -n "$COACH_PID" ] && kill "$COACH_PID" 2>/dev/null || true
  [ -n "${LAUNCHED_PID:-}" ] && kill "$LAUNCHED_PID" 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT
start_display 1920x1080x24
mkdir -p "$work/home" "$work/data" "$work/config" "$work/runtime" "$work/play"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
COACH_LOG="$work/coach.log"
database="$XDG_DATA_HOME/kestrava/kestrava-coach.sqlite"

falling() {
  grep -E 'character [0-9A-F]{2} ' "$GAME_LOG" | tail -n 1 | sed -E 's/.*character ([0-9A-F]{2}) .*/\1/'
}

# press EVDEV SHIFT: the key at that place, as a keyboard sends it.
press() {
  local keycode=$(( $1 + 8 ))
  if [ "$2" = 1 ]; then
    xdotool keydown Shift_L key "$keycode" keyup Shift_L
  else
    xdotool key "$keycode"
  fi
}

# coach_hit: the key the coach lights for the falling character is a hit.
coach_hit() {
  local byte hits line
  byte="$(falling)"
  hits="$(log_count 'judged hit')"
  wait_coach "lit $byte " "$(log_count "character $byte ")"
  line="$(grep "lit $byte " "$COACH_LOG" | tail -n 1)"
  set -- $(echo "$line" | sed -E 's/.*key ([0-9]+) shift ([01]).*/\1 \2/')
  focus_game
  press "$1" "$2"
  wait_log 'judged hit' $(( hits + 1 ))
}

# coach_miss QBYTE: a wrong key (Q, or W where Q would be right) flashes
# that key on the coach; nine Esc misses then end the game.
coach_miss() {
  local evdev=16 flashes
  [ "$(falling)" = "$1" ] && evdev=17
  flashes="$(coach_count "flash key $evdev ")"
  focus_game
  press "$evdev" 0
  wait_coach "flash key $evdev " $(( flashes + 1 ))
  miss 9
  answer_dialog ゲーム終了 key Return
}

start_game "$game_exe" "$work/play"
start_coach --keyboard us --no-game
# Clear of the game (coach-placement.sh tries the sizes and frames).
wait_coach 'placed at' 1
window_geometry "$WID"; gx=$WX; gy=$WY; gw=$WW; gh=$WH
clear() {
  window_geometry "$CW"
  [ $(( WX + WW )) -le "$gx" ] || [ $(( gx + gw )) -le "$WX" ] || [ $(( WY + WH )) -le "$gy" ] || [ $(( gy + gh )) -le "$WY" ]
}
# The X server moves the window a moment after the coach asks.
wait_until 50 clear || e2e_fail "the coach at $WX,$WY ${WW}x$WH covers the game at $gx,$gy ${gw}x$gh"

courses=(a k t)
qbytes=(51 C0 none)
for c in 1 2 3; do
  choose_by_menu c "${courses[$((c - 1))]}" "set up course $c level "
  choose_by_menu l a "set up course $c level 1\$"
  start_playing "$c" 1
  coach_hit
  coach_hit
  coach_miss "${qbytes[$((c - 1))]}"
  wait_coach 'summary ' "$c"
  summary="$(grep 'summary ' "$COACH_LOG" | tail -n 1)"
  echo "$summary" | grep -qE 'summary hits 2 misses 10 accuracy 16\.7 cpm [0-9]+\.[0-9] missed [0-9A-F]{2}:27x9,(81|87|192|195|113|119)x1$' \
    || e2e_fail "course $c: the summary is '$summary'"
  wait_coach 'kept game ' "$c"
  echo "course $c: two hits on the lit keys, the flash of a wrong key, $summary"
done

# The three games in the database, as the coach kept them.
kill "$COACH_PID"; wait "$COACH_PID" 2>/dev/null || true; COACH_PID=""
games="$("$report" "$database" | grep '^game ')"
[ "$games" = "$(printf 'game 1 1 2 2 10 tenth-miss\ngame 2 1 2 2 10 tenth-miss\ngame 3 1 2 2 10 tenth-miss')" ] \
  || e2e_fail "the database holds: $games"
[ "$("$report" "$database" | grep -cE '^miss [0-9]+ 27 9$')" -eq 3 ] || e2e_fail "the misses are: $("$report" "$database" | grep '^miss ')"

# A new run of the coach asks the game for its course (the ten-key course,
# chosen last) and shows the games kept, the chart of that course's game.
start_coach --keyboard us --no-game
wait_coach 'coach: course 3 level 1$' 1
xdotool windowfocus --sync "$CW" 2>/dev/null || true
xdotool key alt+2
sleep 0.5
wait_coach 'history course 1 level 1 games 1$' 1
import -window "$CW" "$work/history.png"
colours="$(convert "$work/history.png" -format %c histogram:info:-)"
for colour in 30A0F0 F09020; do
  grep -qi "#$colour" <<<"$colours" || e2e_fail "the history page shows nothing in #$colour"
done
echo "the history page is up with the chart of the alphabet course's game"
kill "$COACH_PID"; wait "$COACH_PID" 2>/dev/null || true; COACH_PID=""
stop_game
timeout 10 bash -c 'while xdotool search --name "^Kestrava$" >/dev/null 2>&1; do sleep 0.1; done' || true

# Without a game, the coach starts it in the player's folder and goes beside it.
start_coach --keyboard us
wait_coach 'starting the game' 1
launched="$(wait_window Kestrava)"
[ -n "$launched" ] || e2e_fail "the coach did not start the game"
LAUNCHED_PID="$(xdotool getwindowpid "$launched" 2>/dev/null || true)"
[ -f "$XDG_DATA_HOME/kestrava/SHOOT.WAV" ] || e2e_fail "the game was not started through its launcher"
[ "$(readlink -f "/proc/$LAUNCHED_PID/cwd")" = "$(readlink -f "$XDG_DATA_HOME/kestrava")" ] \
  || e2e_fail "the game does not run in the player's folder"
wait_coach 'placed at' 1
echo "PASS: the coach lit every key the game took, flashed the wrong ones, kept three games, drew the chart and started the game"
