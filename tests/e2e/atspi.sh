#!/usr/bin/env bash
# The game as a screen reader reads it, through AT-SPI on a private session
# bus and display: the sliders named by their captions, the counters tied to
# theirs, and one name change of the play field for every character that falls.
# Usage: atspi.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/atspi-session.sh"
on_private_bus "${BASH_SOURCE[0]}" "$@"

work="$(mktemp -d)"
listener=""
trap '[ -n "$listener" ] && kill "$listener" 2>/dev/null; stop_game; stop_display; rm -rf "$work"' EXIT
start_display 1280x1024x24
start_accessibility_bus
atspi() { timeout 60 /usr/bin/python3 "$here/atspi.py" "$@"; }

start_game "$exe" "$work"
atspi controls
atspi counters 0 0 0

names="$work/names"
: >"$names"
coproc LISTEN { exec timeout 120 /usr/bin/python3 "$here/atspi.py" names "$names"; }
listener="$LISTEN_PID"
read -r -t 30 ready <&"${LISTEN[0]}" || true
[ "${ready:-}" = ready ] || e2e_fail "the name listener did not start"
# Qt sends only the events someone listens for, and hears of a new listener
# from a signal of the registry, on its own time.
sleep 1

characters() { grep -cE 'character [0-9A-F]{2} ' "$GAME_LOG" || true; }
shown() { wc -l <"$names"; }
shown_at_least() { [ "$(shown)" -ge "$1" ]; }
# wait_shown N: the play field has been renamed N times.
wait_shown() { wait_until 100 shown_at_least "$1" || e2e_fail "$(shown) name changes, waited for $1"; }

start_playing 1 1
wait_shown 1
hits=6
for (( i = 1; i <= hits; i++ )); do
  hit
  wait_shown $(( i + 1 ))
done
miss 1
sleep 0.5

# One name per character, in the order they fell, each the character itself.
# The alphabet course's bytes are ASCII capitals.
fell="$(for byte in $(grep -oE 'character [0-9A-F]{2} ' "$GAME_LOG" | cut -d' ' -f2); do
  printf "\\x$byte\n"
done)"
[ "$(characters)" -eq $(( hits + 1 )) ] || e2e_fail "$(characters) characters fell, not $(( hits + 1 ))"
[ "$(cat "$names")" = "$fell" ] \
  || e2e_fail "the play field was named $(tr '\n' ' ' <"$names")for the characters $(echo $fell)"
atspi counters "$hits" 0 1
# A screen reader speaks the name changes of what holds the focus.
atspi focused
echo "PASS: sliders and counters named by their captions; $(shown) names for $(characters) characters"
