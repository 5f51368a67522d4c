# Shared by the coach's end-to-end tests: the real coach on the test's display,
# its debug log in $COACH_LOG. Source it after xvfb-session.sh; set coach_exe.

# start_coach ARGS...: starts the coach; sets COACH_PID and CW, its window.
start_coach() {
  QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="kestrava.coach.debug=true" \
    "$coach_exe" "$@" >"$COACH_LOG" 2>&1 &
  COACH_PID=$!
  CW="$(wait_window 'Kestrava コーチ')"
  [ -n "$CW" ] || e2e_fail "no coach window appeared"
}

coach_count() { grep -cE "$1" "$COACH_LOG" 2>/dev/null || true; }

# wait_coach PATTERN COUNT: waits until COUNT lines of the coach's log match.
wait_coach() {
  local i
  for (( i = 0; i < 200; i++ )); do
    [ "$(coach_count "$1")" -ge "$2" ] && return 0
    sleep 0.05
  done
  e2e_fail "the coach did not log $2 lines '$1' (has $(coach_count "$1")); log: $(tail -n 5 "$COACH_LOG")"
}

# private_home: a scratch home, data, config and runtime folder of the test's
# own in $work, the coach's log there; all of it, the coach and the display
# go when the script ends.
private_home() {
  work="$(mktemp -d)"
  COACH_PID=""
  trap '[ -n "$COACH_PID" ] && kill "$COACH_PID" 2>/dev/null; stop_display; rm -rf "$work"' EXIT
  export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  COACH_LOG="$work/coach.log"
}
