#!/usr/bin/env bash
# The real coach beside the real game on private displays (run inside
# dbus-run-session): at 1280x1024 and 1920x1080, with no window manager and
# with openbox drawing frames, the coach's window, frame included, covers
# nothing of the game's and stays on the screen; once the player moves it,
# it stays there when the game restarts. At 1024x768 no strip holds it: it
# stays where it opened. With KESTRAVA_COACH_SCREENSHOTS naming a folder,
# the screens with frames are saved there (the pictures in docs/).
# Usage: dbus-run-session -- coach-placement.sh path/to/kestrava path/to/kestrava-coach
set -euo pipefail
game_exe="$(realpath "$1")"
coach_exe="$(realpath "$2")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"
source "$here/../e2e/game-session.sh"
source "$here/coach-log.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_fail "no session bus: run inside dbus-run-session"
pictures="${KESTRAVA_COACH_SCREENSHOTS:+$(realpath "$KESTRAVA_COACH_SCREENSHOTS")}"

work="$(mktemp -d)"
COACH_PID=""
WM_PID=""
stop_all() {
  stop_game
  [ -n "$COACH_PID" ] && kill "$COACH_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  COACH_PID="" WM_PID=""
  stop_display
}
trap 'stop_all; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/play"
chmod 700 "$XDG_RUNTIME_DIR"
COACH_LOG="$work/coach.log"

# frame_geometry ID: sets FX FY FW FH, the window with its window manager's
# frame (none without one).
frame_geometry() {
  window_geometry "$1"
  local l=0 r=0 t=0 b=0 extents
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')"
  [ -n "$extents" ] && IFS=, read -r l r t b <<<"$extents"
  FX=$(( WX - l )); FY=$(( WY - t )); FW=$(( WW + l + r )); FH=$(( WH + t + b ))
}

# clear_of_game: the coach's frame is on the screen and shares no pixel with the game's.
clear_of_game() {
  frame_geometry "$WID"; local gx=$FX gy=$FY gw=$FW gh=$FH
  frame_geometry "$CW"
  [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $(( FX + FW )) -le "$SW" ] && [ $(( FY + FH )) -le "$SH" ] || return 1
  [ $(( FX + FW )) -le "$gx" ] || [ $(( gx + gw )) -le "$FX" ] || [ $(( FY + FH )) -le "$gy" ] || [ $(( gy + gh )) -le "$FY" ]
}

describe() {
  frame_geometry "$WID"; local game="$FX,$FY ${FW}x$FH"
  frame_geometry "$CW"; echo "the coach at $FX,$FY ${FW}x$FH, the game at $game"
}

# at X Y: the coach's frame is there.
at() { frame_geometry "$CW"; [ "$FX" -eq "$1" ] && [ "$FY" -eq "$2" ]; }

restart_game() {
  stop_game
  timeout 10 bash -c 'while xdotool search --name "^Kestrava$" >/dev/null 2>&1; do sleep 0.1; done' || true
  start_game "$game_exe" "$work/play"
}

# scenario SIZE WM: the coach joins a running game on a screen of SIZE,
# under openbox or none.
scenario() {
  local size="$1" wm="$2" name="$1${2:+ with $2}"
  start_display "${size}x24"
  SW="${size%x*}" SH="${size#*x}"
  if [ -n "$wm" ]; then
    "$wm" >"$work/wm.log" 2>&1 &
    WM_PID=$!
    wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 100 wm_up || e2e_fail "$wm did not start"
  fi
  start_game "$game_exe" "$work/play"
  start_coach --keyboard jis --no-game

  if [ "$size" = 1024x768 ]; then
    # Nowhere beside the game is there room: the coach stays where it opened.
    wait_coach 'no free place' 1
    frame_geometry "$CW"; local ox=$FX oy=$FY
    restart_game
    wait_coach 'no free place' 2
    sleep 0.3
    at "$ox" "$oy" || e2e_fail "$name: the coach moved with no place free: $(describe)"
    echo "$name: no free place, the coach stays at $ox,$oy"
  else
    wait_coach 'placed at' 1
    wait_until 50 clear_of_game || e2e_fail "$name: $(describe)"
    echo "$name: $(describe)"
    if [ -n "$pictures" ] && [ -n "$wm" ]; then
      # A game in the katakana course, with its key lit on the coach.
      choose_by_menu c k 'set up course 2 level '
      start_playing 2 1
      sleep 0.5
      import -window root "$pictures/coach-beside-game-$size.png"
      xdotool key Escape
    fi
    # The player moves it: there it stays, also when the game comes back.
    xdotool windowmove "$CW" 40 30
    frame_geometry "$CW"; local mx=$FX my=$FY
    wait_until 50 bash -c "[ \"\$(xwininfo -id $CW | awk '/Absolute upper-left X/ {print \$NF}')\" != \"$WX\" ]" || true
    frame_geometry "$CW"; mx=$FX my=$FY
    [ "$mx" -lt 200 ] && [ "$my" -lt 200 ] || e2e_fail "$name: the coach did not move: $(describe)"
    restart_game
    wait_coach 'stays where the player put it' 1
    sleep 0.3
    at "$mx" "$my" || e2e_fail "$name: the coach left the player's place $mx,$my: $(describe)"
    echo "$name: moved by the player to $mx,$my, it stays there when the game restarts"
  fi
  stop_all
}

command -v openbox >/dev/null || e2e_fail "openbox is not installed (scripts/setup.sh --tests installs it)"
scenario 1280x1024 ""
scenario 1280x1024 openbox
scenario 1920x1080 ""
scenario 1920x1080 openbox
scenario 1024x768 ""
echo "PASS: the coach covered nothing of the game, and stayed where the player put it"
