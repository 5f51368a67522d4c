#!/usr/bin/env bash
# How the coach starts (run inside dbus-run-session): -h, --help and
# --version answer on standard output with status 0, with no display and
# with one, opening no window; a second coach on the same session bus brings
# the first to the front and leaves with status 0, one window on the screen.
# Usage: dbus-run-session -- coach-startup.sh path/to/kestrava-coach
set -euo pipefail
coach_exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"
source "$here/coach-log.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_fail "no session bus: run inside dbus-run-session"

private_home

# text_options WHERE: each option prints what it should on standard output, status 0.
text_options() {
  local option status
  for option in -h --help --version; do
    status=0
    timeout 20 "$coach_exe" "$option" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 0 ] || e2e_fail "$1: $option ended with status $status: $(head -c 300 "$work/err")"
    case "$option" in
      --version) grep -qE '^kestrava-coach [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" \
                   || e2e_fail "$1: --version printed: $(head -c 300 "$work/out")" ;;
      *) grep -q -- '--keyboard <jis|us>' "$work/out" && grep -q -- '--no-game' "$work/out" \
           || e2e_fail "$1: $option printed: $(head -c 300 "$work/out")" ;;
    esac
  done
  echo "$1: -h, --help and --version answered on standard output"
}

(unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; text_options "without a display")

start_display 1280x1024x24
QT_QPA_PLATFORM=xcb text_options "with a display"
[ -z "$(xdotool search --name '^Kestrava コーチ$' 2>/dev/null)" ] || e2e_fail "an option opened a window"

start_coach --no-game
status=0
QT_QPA_PLATFORM=xcb timeout 20 "$coach_exe" --no-game >"$work/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || e2e_fail "the second coach ended with status $status: $(cat "$work/second.out")"
wait_coach 'brought to the front by a second start' 1
windows="$(xdotool search --onlyvisible --name '^Kestrava コーチ$' 2>/dev/null | wc -l)"
[ "$windows" -eq 1 ] || e2e_fail "$windows coach windows are up"
kill -0 "$COACH_PID" || e2e_fail "the first coach is gone"
echo "PASS: the options answered without a window; a second coach brought the first to the front and left"
