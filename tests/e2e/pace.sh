#!/usr/bin/env bash
# The fall keeps the pace the sliders set, timed from the game's own log:
# an untouched character lands on tick 45, so from the start of the game to
# its landing is 45 tick periods. Played at the two settings where the
# character stays visible just under one period (上級 CPU 4 / Timer 92: 32.4 of
# 33 ms, 中級 CPU 12 / Timer 55: 108 of 109 ms), where a tick that fell due
# while the last one's wait was ending would be lost and the fall slowed
# down. The bounds leave room for a loaded machine: a late tick is caught up
# by the next, so only the last one's lateness shows.
# Usage: pace.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

work="$(mktemp -d)"
trap 'stop_game; stop_display; rm -rf "$work"' EXIT
# Every log line starts with the seconds since the game started.
export QT_MESSAGE_PATTERN="%{time process} %{message}"
start_display 1024x768x24
start_game "$exe" "$work"
window_geometry "$WID"
cx=$WX
cy=$(( WY + WH - 345 ))  # the client area is the bottom 345 rows, below the menu bar

# set_slider TOP HEIGHT END STEPS: clicks the slider whose top is TOP rows
# into the client area, sends it to one end (Home or End) and STEPS arrow
# keys back from there; checks that its thumb moved.
set_slider() {
  local area="145x$2+$(( cx + 24 ))+$(( cy + $1 ))" back=Left
  [ "$3" = Home ] && back=Right
  import -window root -crop "$area" +repage "$work/slider-before.png"
  xdotool mousemove --sync $(( cx + 96 )) $(( cy + $1 + $2 / 2 )) click 1
  xdotool key "$3"
  [ "$4" -gt 0 ] && xdotool key --repeat "$4" --delay 20 "$back"
  slider_moved() {
    import -window root -crop "$area" +repage "$work/slider-after.png"
    images_differ "$work/slider-before.png" "$work/slider-after.png"
  }
  wait_until 30 slider_moved || e2e_fail "the slider at row $1 did not move"
  xdotool mousemove --sync $(( cx + 4 )) $(( cy + 4 ))
}
cpu_slider() { set_slider 288 33 "$@"; }
timer_slider() { set_slider 208 25 "$@"; }

# log_time PATTERN: the time of the last log line matching PATTERN, in ms.
log_time() {
  grep -E "$1" "$GAME_LOG" | tail -n 1 | awk '{ printf "%d\n", $1 * 1000 + 0.5 }'
}

# fall LEVEL INTERVAL: plays one untouched game at the sliders as they are,
# checks its tick period, and checks that it lands after 45 periods: not
# sooner than 0.97 × and not later than 1.12 × (losing one tick in six
# would be 1.2 ×).
fall() {
  local landed started ended want took
  landed="$(log_count 'landed on tick 45')"
  start_playing 1 "$1"
  grep 'game started' "$GAME_LOG" | tail -n 1 | grep -q " interval $2\$" \
    || e2e_fail "the sliders did not give a $2 ms tick: $(grep 'game started' "$GAME_LOG" | tail -n 1)"
  wait_log 'landed on tick 45' $(( landed + 1 )) 30
  started="$(log_time 'game started')"
  ended="$(log_time 'landed on tick 45')"
  answer_dialog ゲーム終了 key Return
  want=$(( 45 * $2 ))
  took=$(( ended - started ))
  echo "level $1, interval $2 ms: landed after $took ms (45 ticks: $want ms)"
  [ "$took" -ge $(( want * 97 / 100 )) ] || e2e_fail "level $1 fell too fast: $took ms, want $want ms"
  [ "$took" -le $(( want * 112 / 100 )) ] || e2e_fail "level $1 fell too slowly: $took ms, want $want ms"
}

# 上級, CPU value one step up (4), Timer value eight steps left (92): 2999 / 92 → 33 ms.
choose_by_menu l c 'set up course 1 level 3$'
cpu_slider Home 3
timer_slider End 8
fall 3 33

# 中級, CPU value at its end (12), Blink value at its end (500, as set up),
# Timer value 55: 5999 / 55 → 109 ms.
choose_by_menu l b 'set up course 1 level 2$'
cpu_slider End 0
timer_slider End 25
fall 2 109
echo "PASS: the fall keeps the sliders' pace"
