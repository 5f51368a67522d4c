# Shared by the end-to-end tests: a private Xvfb display and small helpers to
# look at what the real game shows. Source it; call start_display first.

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

start_display() {
  # Xvfb picks a free display number itself and tells it through a pipe, so
  # tests started side by side never race for the same one.
  local numbers
  numbers="$(mktemp -u)"
  mkfifo "$numbers"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 3>"$numbers" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  local n=""
  read -r -t 20 n <"$numbers" || true
  rm -f "$numbers"
  [ -n "$n" ] || e2e_fail "Xvfb did not start"
  E2E_DISPLAY=":$n"
  export DISPLAY="$E2E_DISPLAY"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  e2e_fail "Xvfb did not answer on $E2E_DISPLAY"
}

# wait_until TRIES COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, at most TRIES times; fails as COMMAND did the last time.
wait_until() {
  local tries="$1" i
  shift
  for (( i = 1; i < tries; i++ )); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

stop_display() {
  [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
}

# find_windows ARGS...: the ids `xdotool search ARGS` finds, one a line.
# Debian 12's xdotool gives a search up on the X error it gets when a window
# is destroyed while the search looks at it (a box closing, a menu going),
# exactly as if nothing matched: such a search is asked again. Fails with
# status 1 when nothing matches, 2 when every try ended on an X error.
find_windows() {
  local said try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    said="$(xdotool search "$@" 2>&1)" || true
    case "$said" in
      *"X Error"*) continue ;;
    esac
    grep -E '^[0-9]+$' <<<"$said" && return 0
    return 1
  done
  return 2
}

# window_gone NAME: no visible window is titled exactly NAME (a search that
# could not be answered is no answer).
window_gone() {
  local status=0
  find_windows --onlyvisible --name "^$1\$" >/dev/null || status=$?
  [ "$status" -eq 1 ]
}

# wait_window NAME [SECONDS]: prints the id of the visible window whose title
# is exactly NAME once there is one; nothing after SECONDS (20).
wait_window() {
  local deadline=$(( ${EPOCHREALTIME/./} + ${2:-20} * 1000000 )) ids
  while :; do
    ids="$(find_windows --onlyvisible --name "^$1\$")" && { echo "${ids%%$'\n'*}"; return 0; }
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 0
    sleep 0.05
  done
}

# menu_keys WINDOW MENU ENTRY: opens a menu of the window by its access key
# and picks an entry by its own. On a loaded machine the menu may not be open
# yet when the entry's key arrives, so callers retry; Escape first closes
# whatever is left open.
menu_keys() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key Escape
  xdotool key --delay 100 "alt+$2"
  sleep 0.5
  xdotool key "$3"
}

# window_geometry ID: sets WX WY WW WH (outer position and size on screen).
window_geometry() {
  eval "$(xwininfo -id "$1" | awk '
    /Absolute upper-left X/ {print "WX=" $NF}
    /Absolute upper-left Y/ {print "WY=" $NF}
    /Width:/ {print "WW=" $NF}
    /Height:/ {print "WH=" $NF}')"
}

# pixel FILE X Y: the colour at (X, Y) of a PNG as rrggbb.
pixel() {
  convert "$1" -format "%[hex:p{$2,$3}]" info: | tr 'A-F' 'a-f' | cut -c1-6
}

# images_differ A B: succeeds when two pictures differ in any pixel, fails
# when they are alike. compare exits 0 for alike, 1 for different and 2 when
# it could not compare (a missing or broken picture): that is no answer, and
# the test fails on it rather than taking it for a change.
images_differ() {
  local status=0 said
  said="$(compare -metric AE "$1" "$2" null: 2>&1)" || status=$?
  case "$status" in
    0) return 1 ;;
    1) return 0 ;;
    *) e2e_fail "compare could not compare $1 with $2 (status $status): $said" ;;
  esac
}
