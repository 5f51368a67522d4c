#!/usr/bin/env bash
# The play command on a checkout of its own: it builds what playing needs
# (the game, the sound maker the launcher runs, the coach and the launcher
# itself) and none of the tests, benchmarks or tools, says plainly when there
# is no display, and opens the game's window where there is one.
# Usage: playcommand.sh [SOURCE_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source="$(realpath "${1:-$here/../..}")"
source "$here/../e2e/xvfb-session.sh"

work="$(mktemp -d)"
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; stop_display; rm -rf "$work"' EXIT

# The files git knows or would add, edits not yet committed included; no
# build folder.
tree="$work/kestrava"
mkdir "$tree"
git -C "$source" ls-files -z --cached --others --exclude-standard \
  | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$tree"
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"

# Without a display: built, then told so, with nothing started.
started=$SECONDS
status=0
env -u DISPLAY -u WAYLAND_DISPLAY bash "$tree/scripts/play.sh" >"$work/play.log" 2>&1 || status=$?
echo "play command built in $((SECONDS - started)) s"
[ "$status" -eq 1 ] || { tail -n 30 "$work/play.log" >&2; e2e_fail "without a display the play command ended with status $status, not 1"; }
grep -q "no display" "$work/play.log" || { tail -n 30 "$work/play.log" >&2; e2e_fail "the play command did not say there is no display"; }

build="$tree/build"
for program in kestrava kestrava-coach kestrava-launcher tools/kestrava-wavemaker; do
  [ -x "$build/$program" ] || e2e_fail "the play command did not build $program"
done
extra="$(find "$build" -type f -perm -u+x \( -name 'tst_*' -o -name '*bench*' -o -name 'fuzz_*' \
           -o -name 'kestrava-iconmaker' -o -name 'kestrava-kanalayout' \) -printf '%P\n' | sort)"
[ -z "$extra" ] || e2e_fail "the play command built what playing does not need: $(tr '\n' ' ' <<<"$extra")"
echo "built: the game, the coach, the launcher and the sound maker, nothing else"

# With a display: the window opens in the player's folder.
start_display 1024x768x24
QT_QPA_PLATFORM=xcb bash "$tree/scripts/play.sh" >"$work/play-window.log" 2>&1 &
game_pid=$!
[ -n "$(wait_window Kestrava)" ] || { tail -n 30 "$work/play-window.log" >&2; e2e_fail "the play command opened no window"; }
[ "$(head -c 4 "$HOME/.local/share/kestrava/SHOOT.WAV")" = "RIFF" ] || e2e_fail "no SHOOT.WAV in the player's folder"
echo "PASS: the play command builds only what playing needs and opens the window"
