#!/usr/bin/env bash
# The desktop install: `cmake --install` puts the game, its launcher, the sound
# maker, the icons, a desktop entry and AppStream metadata in place, both
# clean under their validators; the installed launcher starts the game in the
# player's folder, making it and its two sounds on first use and never
# replacing a file the player already has.
# Usage: install.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"

work="$(mktemp -d)"
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; stop_display; rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/kestrava bin/kestrava-launcher libexec/kestrava/kestrava-wavemaker \
         share/applications/org.kestrava.Kestrava.desktop \
         share/metainfo/org.kestrava.Kestrava.metainfo.xml \
         share/man/man6/kestrava.6 share/man/man6/kestrava-launcher.6; do
  [ -e "$prefix/$f" ] || e2e_fail "not installed: $f"
done
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/kestrava.png"
  [ -e "$icon" ] || e2e_fail "no $size px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || e2e_fail "the $size px icon has another size"
  # A clear ground, not a white square on a dark panel.
  [ "$(convert "$icon" -format '%[fx:p{0,0}.a]' info:)" = 0 ] || e2e_fail "the $size px icon has an opaque ground"
done
report="$(desktop-file-validate "$prefix/share/applications/org.kestrava.Kestrava.desktop" 2>&1)"
[ -z "$report" ] || e2e_fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$prefix/share/metainfo/org.kestrava.Kestrava.metainfo.xml" >"$work/as.txt" 2>&1 \
  || e2e_fail "appstreamcli validate: $(cat "$work/as.txt")"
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
echo "PASS: the installed launcher starts in the player's folder and keeps the player's files"
