#!/usr/bin/env bash
# The coach beside the real game on a private display and session bus (run
# inside dbus-run-session): three games, one per course, each played by
# pressing the key the coach lights; a wrong key flashes red on the coach;
# the first game ends when its character lands, the others by the tenth
# miss. Each game's summary, its speed against the game's own times, the
# database after the three, the chart drawn. Last, the coach alone starts
# the game through the launcher and places itself clear of it.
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
# that key on the coach.
coach_miss() {
  local evdev=16 flashes
  [ "$(falling)" = "$1" ] && evdev=17
  flashes="$(coach_count "flash key $evdev ")"
  focus_game
  press "$evdev" 0
  wait_coach "flash key $evdev " $(( flashes + 1 ))
}

# game_speed: the last game's characters per minute by the game's own log,
# from its first character's appearance to its last key judged a hit or a
# miss, as the coach counts them.
game_speed() {
  awk '/ game started / { first = ""; last = ""; hits = 0 }
       / character [0-9A-F][0-9A-F] / && first == "" { first = $1 }
       / judged (hit|miss)$/ { last = $1 }
       / judged hit$/ { hits++ }
       END { if (last > first) printf "%.2f\n", hits * 60 / (last - first) }' "$GAME_LOG"
}

# same_speed COACH GAME: within 3 % (at least 0.2 a minute). The game stamps
# a signal and logs its line in the same moment, a few microseconds apart,
# and its log counts milliseconds: over the third of a second or more of
# typing here that is under 1 %; the rest is room for a loaded machine. A
# figure that counts the last character's fall (some 9 s at 初級) is many
# times too low.
same_speed() {
  awk -v coach="$1" -v game="$2" 'BEGIN {
    d = coach - game; if (d < 0) d = -d
    room = game * 0.03; if (room < 0.2) room = 0.2
    exit !(game > 0 && d <= room) }'
}

# Each log line starts with the seconds since the game started, so the test
# has the game's own times.
QT_MESSAGE_PATTERN='%{time process} %{message}' start_game "$game_exe" "$work/play"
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
typing=()
for c in 1 2 3; do
  choose_by_menu c "${courses[$((c - 1))]}" "set up course $c level "
  choose_by_menu l a "set up course $c level 1\$"
  start_playing "$c" 1
  coach_hit
  coach_hit
  coach_miss "${qbytes[$((c - 1))]}"
  if [ "$c" = 1 ]; then
    # The character falls on to the bottom: time after the last key.
    wait_log 'landed on tick' 1 60
    expected='summary hits 2 misses 1 accuracy 66\.7 cpm [0-9]+\.[0-9] typing-ms [0-9]+ missed [0-9A-F]{2}:(81|87)x1$'
  else
    miss 9
    expected='summary hits 2 misses 10 accuracy 16\.7 cpm [0-9]+\.[0-9] typing-ms [0-9]+ missed [0-9A-F]{2}:27x9,(81|87|192|195|113|119)x1$'
  fi
  answer_dialog ゲーム終了 key Return
  wait_coach 'summary ' "$c"
  summary="$(grep 'summary ' "$COACH_LOG" | tail -n 1)"
  echo "$summary" | grep -qE "$expected" || e2e_fail "course $c: the summary is '$summary'"
  cpm="$(echo "$summary" | sed -E 's/.* cpm ([0-9.]+) .*/\1/')"
  speed="$(game_speed)"
  same_speed "$cpm" "$speed" || e2e_fail "course $c: the coach says $cpm a minute, the game's times $speed"
  typing+=("$(echo "$summary" | sed -E 's/.* typing-ms ([0-9]+) .*/\1/')")
  wait_coach 'kept game ' "$c"
  echo "course $c: two hits on the lit keys, the flash of a wrong key, $summary; by the game's log $speed a minute"
done

# The three games in the database, as the coach kept them.
kill "$COACH_PID"; wait "$COACH_PID" 2>/dev/null || true; COACH_PID=""
games="$("$report" "$database" | grep '^game ')"
[ "$games" = "$(printf 'game 1 1 2 2 1 landed\ngame 2 1 2 2 10 tenth-miss\ngame 3 1 2 2 10 tenth-miss')" ] \
  || e2e_fail "the database holds: $games"
[ "$("$report" "$database" | grep -cE '^miss [0-9]+ 27 9$')" -eq 2 ] || e2e_fail "the misses are: $("$report" "$database" | grep '^miss ')"
# Each game's typing time as its summary gave it, and each game one of a kind.
stored="$("$report" "$database" | grep '^typing ')"
[ "$stored" = "$(printf 'typing %s 1\n' "${typing[@]}")" ] || e2e_fail "the typing times kept: $stored (the summaries: ${typing[*]})"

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

# Without a game, the coach starts it in the player's folder and places itself clear of it.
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
