#!/usr/bin/env bash
# The desktop install: `cmake --install` puts the game, its launcher, the sound
# maker and the coach, the icons, the desktop entries and AppStream metadata
# in place, clean under their validators; the installed launcher starts the
# game in the player's folder, making it and its two sounds on first use and
# never replacing a file the player already has; the installed coach shows
# its own icon.
# Usage: install.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"
source "$here/metadata.sh"

work="$(mktemp -d)"
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; stop_display; rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/kestrava bin/kestrava-launcher libexec/kestrava/kestrava-wavemaker bin/kestrava-coach \
         share/man/man6/kestrava.6 share/man/man6/kestrava-launcher.6 share/man/man6/kestrava-coach.6 \
         share/doc/kestrava/kana-layout.png; do
  [ -e "$prefix/$f" ] || e2e_fail "not installed: $f"
done
check_metadata "$prefix/share"
# The icons installed are the ones the icon maker draws today.
QT_QPA_PLATFORM=offscreen "$build/tools/kestrava-iconmaker" "$work/icons" >/dev/null 2>&1 || e2e_fail "the icon maker failed"
for icon in kestrava kestrava-coach; do
  for size in 16 32 48 64 128 256; do
    cmp -s "$work/icons/$icon-$size.png" "$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png" \
      || e2e_fail "the $size px $icon icon is not what tools/iconmaker draws: regenerate resources/icons"
  done
done
grep -q '^Exec=kestrava-launcher$' "$prefix/share/applications/org.kestrava.Kestrava.desktop" \
  || e2e_fail "the desktop entry does not start the launcher"
echo "installed and valid"

start_display 1024x768x24
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
folder="$HOME/.local/share/kestrava"

# launch: the installed launcher as a desktop starts it; waits for the window.
launch() {
  QT_QPA_PLATFORM=xcb "$prefix/bin/kestrava-launcher" >"$work/game.log" 2>&1 &
  game_pid=$!
  local window
  window="$(wait_window Kestrava)"
  [ -n "$window" ] || e2e_fail "the installed game showed no window"
  # Docks tie the window to the desktop entry by its StartupWMClass, which
  # names the window's instance (the first string of WM_CLASS).
  local wm_class
  wm_class="$(xprop -id "$window" WM_CLASS)"
  [[ "$wm_class" == 'WM_CLASS(STRING) = "kestrava", '* ]] || e2e_fail "the window's $wm_class"
  grep -qx 'StartupWMClass=kestrava' "$prefix/share/applications/org.kestrava.Kestrava.desktop" \
    || e2e_fail "the desktop entry names another window class"
  [ "$(readlink "/proc/$game_pid/cwd")" = "$folder" ] || e2e_fail "the game runs in $(readlink "/proc/$game_pid/cwd")"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# First use: the folder and both sounds are made.
launch
for sound in SHOOT.WAV CRASH.WAV; do
  [ "$(head -c 4 "$folder/$sound")" = "RIFF" ] || e2e_fail "no $sound in the player's folder"
done
echo "first use: $folder with SHOOT.WAV and CRASH.WAV"

# The player's own files stay as they are.
printf 'my own hit sound' >"$folder/SHOOT.WAV"
printf 'my ranking' >"$folder/HSA_LV1.DAT"
crash_before="$(stat -c '%i %Y.%y' "$folder/CRASH.WAV")"
sleep 1.1  # so that a rewrite would show in the modification time
launch
[ "$(cat "$folder/SHOOT.WAV")" = "my own hit sound" ] || e2e_fail "the player's SHOOT.WAV was replaced"
[ "$(cat "$folder/HSA_LV1.DAT")" = "my ranking" ] || e2e_fail "the player's ranking was touched"
[ "$(stat -c '%i %Y.%y' "$folder/CRASH.WAV")" = "$crash_before" ] || e2e_fail "CRASH.WAV was written again"

# The coach's window carries the coach's icon: its 16 px picture as the
# window manager reads it (_NET_WM_ICON, ARGB words) is the installed one. A
# dead bus address keeps libdbus from starting a bus of its own.
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent QT_QPA_PLATFORM=xcb "$prefix/bin/kestrava-coach" --no-game \
  >"$work/coach.log" 2>&1 &
game_pid=$!
coach="$(timeout 20 xdotool search --sync --onlyvisible --class kestrava-coach 2>/dev/null | head -n 1)"
[ -n "$coach" ] || { cat "$work/coach.log" >&2; e2e_fail "the installed coach showed no window"; }
shown="$(xprop -id "$coach" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON | tr -d ' ' | cut -d= -f2 | cut -d, -f1-258)"
drawn="$(convert "$prefix/share/icons/hicolor/16x16/apps/kestrava-coach.png" -depth 8 rgba:- | od -An -v -tu1 \
  | tr -s ' ' '\n' | grep . | awk 'BEGIN { printf "16,16" }
      { c[NR % 4] = $1 } NR % 4 == 0 { printf ",%.0f", c[0] * 16777216 + c[1] * 65536 + c[2] * 256 + c[3] }')"
[ "$shown" = "$drawn" ] || e2e_fail "the coach's window does not show the coach's 16 px icon"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "PASS: the installed launcher starts in the player's folder and keeps the player's files; the coach shows its icon"
