#!/usr/bin/env bash
# Where the memory of a whole scripted session goes: runs the session that
# startup-compare.sh measures (bench/play-measures.sh) once, on a private
# Xvfb, and after each of its steps prints the peak and the resident memory,
# the anonymous and file-backed parts, and the mappings that grew most since
# the step before (heap, stacks and each library, in kB). Then, on the same
# display, the floor under it: Qt's own dialogs in a bare program
# (bench/baredialogs.cpp), in the game's language.
#
# Usage: bash bench/session-steps.sh [EXE] [TOP]
#   EXE  the game to measure (default: build/kestrava)
#   TOP  how many of the mappings that grew to list per step (default 6)
# Pin it to cores of its own for figures that compare: taskset -c 4-7 bash ...
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="${1:-$root/build/kestrava}"
top="${2:-6}"
[ -x "$exe" ] || { echo "no game at $exe: build it first (bash scripts/setup.sh)" >&2; exit 2; }
exe="$(realpath "$exe")"  # the game starts in a folder of its own

source "$root/tests/e2e/xvfb-session.sh"
source "$root/tests/e2e/game-session.sh"
source "$root/bench/play-measures.sh"
scratch="$(mktemp -d)"
cleanup() {
  stop_game
  stop_display
  rm -rf "$scratch"
}
trap cleanup EXIT
start_display 1280x1024x24
# As startup-compare.sh starts it: a fresh home, no session bus.
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS

# mappings PID: resident kB per mapped file (anonymous ones by their kind).
mappings() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name = (NF >= 6) ? $6 : "[anonymous]"; sub(/.*\//, "", name)}
       /^Rss:/ {rss[name] += $2}
       END {for (n in rss) print n, rss[n]}' /proc/"$1"/smaps | sort
}

steps=0
printf '%-26s %9s %9s %9s %9s   %s\n' step "HWM kB" "RSS kB" "anon kB" "file kB" "grew most since the step before (kB)"
session_step() {
  sleep 0.3  # let the step's last repaint and deferred deletes settle
  local now="$scratch/step$steps" before="$scratch/step$(( steps - 1 ))" grown
  mappings "$GAME_PID" >"$now"
  grown=""
  if [ "$steps" -gt 0 ]; then
    grown="$(join -a 2 -e 0 -o 0,1.2,2.2 "$before" "$now" \
      | awk '{d = $3 - $2; if (d != 0) print d, $1}' | sort -rn | head -n "$top" \
      | awk '{printf "%s %+d  ", $2, $1}')"
  fi
  awk -v step="$1" -v grown="$grown" '
    /^VmHWM:/ {hwm = $2} /^VmRSS:/ {rss = $2} /^RssAnon:/ {anon = $2}
    /^RssFile:/ {file = $2} /^RssShmem:/ {file += $2}
    END {printf "%-26s %9d %9d %9d %9d   %s\n", step, hwm, rss, anon, file, grown}' \
    /proc/"$GAME_PID"/status >&3
  steps=$(( steps + 1 ))
}

# The session's own output is its peak; the steps go straight to the terminal.
exec 3>&1
peak="$(peak_session_kestrava "$exe")"
echo "peak of the session: $peak kB"

bare="$root/build/bench/bench-bare-dialogs"
if [ -x "$bare" ]; then
  echo
  echo "The same dialogs in a bare Qt program (bench-bare-dialogs --japanese):"
  mkdir -p "$scratch/bare"
  (cd "$scratch/bare" && "$bare" --japanese)
fi
