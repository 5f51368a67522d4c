#!/usr/bin/env bash
# The kana lessons on the real coach (run inside dbus-run-session), opened
# with --practice on a private display: the game is not started; 300 keys
# typed through the X server at the places the coach lights, at about 400 a
# minute, take in at least one more kana; a wrong key is judged a miss and
# flashes; and a new coach goes on with the kana taken in. With
# KESTRAVA_COACH_SCREENSHOTS naming a folder, it also photographs the page at
# its start and once four kana more are taken in (coach-practice-*.png).
# Usage: dbus-run-session -- practice-session.sh path/to/kestrava-coach
set -euo pipefail
coach_exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"
source "$here/coach-log.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_fail "no session bus: run inside dbus-run-session"

private_home

start_display 1280x1024x24
start_coach --practice --keyboard jis
wait_coach 'practice lit key' 1
xdotool windowfocus --sync "$CW" 2>/dev/null || true
[ "$(coach_count 'starting the game')" -eq 0 ] || e2e_fail "--practice started the game"
pictures="${KESTRAVA_COACH_SCREENSHOTS:-}"
[ -z "$pictures" ] || { sleep 0.5; import -window "$CW" "$pictures/coach-practice-start.png"; }

# press_lit: the key the coach lights for the kana it asks, as a keyboard sends it.
press_lit() {
  local line evdev shift
  line="$(grep 'practice lit key' "$COACH_LOG" | tail -n 1)"
  evdev="$(sed -E 's/.*key ([0-9]+) shift ([01]).*/\1/' <<<"$line")"
  shift="$(sed -E 's/.*key ([0-9]+) shift ([01]).*/\2/' <<<"$line")"
  if [ "$shift" = 1 ]; then
    xdotool keydown Shift_L key $(( evdev + 8 )) keyup Shift_L
  else
    xdotool key $(( evdev + 8 ))
  fi
}

keys=300
for (( k = 1; k <= keys; k++ )); do
  press_lit
  # The next kana is asked once this one is judged.
  wait_coach 'practice lit key' $(( k + 1 ))
  sleep 0.1
done
hits="$(coach_count 'practice key [0-9]+ judged hit')"
misses="$(coach_count 'practice key [0-9]+ judged miss')"
learned="$(coach_count 'practice learned [0-9A-F]{2}$')"
[ "$hits" -eq "$keys" ] || e2e_fail "$hits of $keys keys judged hits ($misses misses)"
[ "$misses" -eq 0 ] || e2e_fail "$misses right keys judged misses"
[ "$learned" -ge 1 ] || e2e_fail "300 quick right keys took in no kana"
echo "$keys keys at the lit places: $hits hits, $learned kana taken in ($(grep 'practice learned' "$COACH_LOG" | tr '\n' ' '))"
if [ -n "$pictures" ]; then
  while [ "$(coach_count 'practice learned')" -lt 4 ]; do
    press_lit
    k=$(( k + 1 ))
    wait_coach 'practice lit key' "$k"
    sleep 0.1
  done
  sleep 0.5
  import -window "$CW" "$pictures/coach-practice-later.png"
  learned="$(coach_count 'practice learned [0-9A-F]{2}$')"
fi

# A wrong key: the home row's A key (ﾁ), or S (ﾄ) when ﾁ is asked.
asked="$(grep 'practice character' "$COACH_LOG" | tail -n 1 | sed -E 's/.*character ([0-9A-F]{2}).*/\1/')"
wrong=30
[ "$asked" = C1 ] && wrong=31
xdotool key $(( wrong + 8 ))
wait_coach 'practice key [0-9]+ judged miss' 1
wait_coach "practice flash key $wrong\$" 1
[ "$(grep 'practice character' "$COACH_LOG" | tail -n 1 | sed -E 's/.*character ([0-9A-F]{2}).*/\1/')" = "$asked" ] \
  || e2e_fail "a miss moved on to another kana"
echo "a wrong key (evdev $wrong) was judged a miss and flashed; the kana stayed"

# The lessons go on in a new coach: the count is written when a kana is
# taken in, the attempts a moment after the keys.
taken=$(( 11 + learned ))
sleep 3
kill "$COACH_PID"
wait "$COACH_PID" 2>/dev/null || true
COACH_PID=""
start_coach --practice --keyboard jis
wait_coach 'practice taken in' 1
line="$(grep 'practice taken in' "$COACH_LOG" | tail -n 1)"
[[ "$line" =~ practice\ taken\ in\ $taken\ attempts\ ([0-9]+)$ ]] \
  || e2e_fail "the new coach has '$line', not $taken kana taken in"
[ "${BASH_REMATCH[1]}" -gt 200 ] || e2e_fail "the new coach found only ${BASH_REMATCH[1]} attempts"
echo "PASS: the new coach goes on with $taken kana and ${BASH_REMATCH[1]} attempts"
