# Shared by the end-to-end tests that play the game as a native Wayland
# client: weston (its X11 back end and kiosk shell) runs inside the test's own
# Xvfb, and the keys sent to Xvfb through XTest reach weston's seat and from
# there the game. weston follows the Xvfb's keyboard layout, also when
# setxkbmap changes it. Source after xvfb-session.sh and game-session.sh;
# call start_display first.

# start_weston WORKDIR: starts weston with its socket under WORKDIR; sets
# WESTON_PID and WID (weston's output window, which must have the X focus).
start_weston() {
  command -v weston >/dev/null || e2e_fail "weston is missing (scripts/setup.sh --tests installs it)"
  # weston keeps its socket in XDG_RUNTIME_DIR, which must be the user's own.
  export XDG_RUNTIME_DIR="$1/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export WAYLAND_DISPLAY=kestrava-wayland
  # Xvfb has no GL: weston draws with pixman.
  weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$WAYLAND_DISPLAY" --use-pixman \
    --width=1024 --height=768 --no-config --idle-time=0 --log="$1/weston.log" >"$1/weston.out" 2>&1 &
  WESTON_PID=$!
  # Clients may connect once the socket is there: weston makes it after its
  # back end is up, and answers from its event loop, which runs once the
  # shell is loaded too.
  wait_until 200 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || {
    cat "$1/weston.log" "$1/weston.out" >&2
    e2e_fail "weston opened no socket"
  }
  WID="$(timeout 20 xdotool search --sync --classname '^weston-' 2>/dev/null | head -n 1 || true)"
  [ -n "$WID" ] || e2e_fail "weston's window did not appear on Xvfb"
}

stop_weston() {
  [ -n "${WESTON_PID:-}" ] && kill "$WESTON_PID" 2>/dev/null || true
  WESTON_PID=""
}

# start_game_on_weston EXE WORKDIR: starts the game as weston's client in
# WORKDIR and waits for its first course set-up; sets GAME_PID and GAME_LOG.
start_game_on_weston() {
  GAME_LOG="$2/game.log"
  (cd "$2" && QT_QPA_PLATFORM=wayland QT_LOGGING_RULES="kestrava.game.debug=true" \
     exec "$1" >"$GAME_LOG" 2>&1) &
  GAME_PID=$!
  wait_log 'set up course 1 level 1' 1
  # A Wayland client: no window of the game's on the X server itself.
  [ -z "$(xdotool search --name '^Kestrava$' 2>/dev/null || true)" ] || e2e_fail "the game opened an X window"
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
  [ "$(log_count 'game over score ')" -gt "$1" ]
}

# close_end_message_on_weston: the end message is a window of weston's, not
# of Xvfb: Return until the game logs its end. A Return too many would start
# the next game, so each waits for its effect.
close_end_message_on_weston() {
  local ended n
  ended="$(log_count 'game over score ')"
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
