#!/usr/bin/env bash
# The real game in a real X session: the window opens centred with its
# controls in their colours, the menus answer real keys, the About box opens
# and closes, a click on the course label changes the course, and Quit ends
# the program without writing anything.
# Usage: startup.sh path/to/kestrava [screenshot.png]
set -euo pipefail
exe="$(realpath "$1")"
shot_out="${2:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"

work="$(mktemp -d)"
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

start_display 1280x1024x24
cd "$work"
QT_QPA_PLATFORM=xcb "$exe" >"$work/game.log" 2>&1 &
game_pid=$!

wid="$(wait_window Kestrava)"
[ -n "$wid" ] || e2e_fail "no window titled Kestrava appeared"
window_geometry "$wid"
echo "window $wid at $WX,$WY size ${WW}x$WH"

# Centred on the 1280 x 1024 screen (no window manager: no frame).
[ $(( (1280 - WW) / 2 - WX )) -le 1 ] && [ $(( WX - (1280 - WW) / 2 )) -le 1 ] || e2e_fail "not centred horizontally"
[ $(( (1024 - WH) / 2 - WY )) -le 1 ] && [ $(( WY - (1024 - WH) / 2 )) -le 1 ] || e2e_fail "not centred vertically"

sleep 0.5
import -window root "$work/screen.png"
# The client area is the bottom 345 rows of the window, below the menu bar.
cx=$WX
cy=$(( WY + WH - 345 ))
check_colour() {  # name x y expected
  local got
  got="$(pixel "$work/screen.png" $(( cx + $2 )) $(( cy + $3 )))"
  [ "$got" = "$4" ] || e2e_fail "$1: expected #$4 at client ($2,$3), got #$got"
}
check_colour "window colour" 4 4 408080
check_colour "window colour behind a label" 596 340 408080
check_colour "play field" 292 172 000000
check_colour "start button" 425 300 ff0000
if [ -n "$shot_out" ]; then
  convert "$work/screen.png" -crop "${WW}x${WH}+${WX}+${WY}" +repage "$shot_out"
fi

# Real input goes to the window under the pointer.
xdotool mousemove --sync $(( cx + 300 )) $(( cy + 200 ))
xdotool windowfocus --sync "$wid" 2>/dev/null || true

# Help menu by its access key, then バージョン情報(&A).
about=""
for attempt in 1 2 3 4 5; do
  menu_keys "$wid" h a
  about="$(timeout 4 xdotool search --sync --onlyvisible --name '^About Kestrava$' 2>/dev/null | head -n 1 || true)"
  [ -n "$about" ] && break
done
[ -n "$about" ] || e2e_fail "the About box did not open from the Help menu"
xdotool windowfocus --sync "$about" 2>/dev/null || true
# A box takes no keys in its first moments on screen.
sleep 0.5
xdotool key Return
for i in $(seq 1 50); do
  xdotool search --onlyvisible --name '^About Kestrava$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^About Kestrava$' >/dev/null 2>&1 && e2e_fail "the About box did not close on Enter"

# A click on the course label changes what it shows.
region="121x33+$(( cx + 464 ))+$(( cy + 224 ))"
import -window root "$work/before.png"
convert "$work/before.png" -crop "$region" +repage "$work/before-course.png"
xdotool mousemove --sync $(( cx + 524 )) $(( cy + 240 )) click 1
changed=""
for i in $(seq 1 30); do
  sleep 0.2
  import -window root "$work/after.png"
  convert "$work/after.png" -crop "$region" +repage "$work/after-course.png"
  images_differ "$work/before-course.png" "$work/after-course.png" && { changed=yes; break; }
done
[ -n "$changed" ] || e2e_fail "clicking the course label changed nothing on screen"

# 終了 through the File menu ends the program.
xdotool mousemove --sync $(( cx + 300 )) $(( cy + 200 ))
for attempt in 1 2 3 4 5; do
  menu_keys "$wid" f x
  for i in $(seq 1 40); do
    kill -0 "$game_pid" 2>/dev/null || break 2
    sleep 0.1
  done
done
if kill -0 "$game_pid" 2>/dev/null; then
  e2e_fail "the game did not end after 終了"
fi
wait "$game_pid" || e2e_fail "the game exited with status $?"
game_pid=""

# Nothing was saved: the run read the rankings but wrote no file.
[ -z "$(ls "$work" | grep -i '\.dat$' || true)" ] || e2e_fail "a high-score file was written"
echo "PASS: the game opened, answered its menus and quit"
