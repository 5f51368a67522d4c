#!/usr/bin/env bash
# The window's colour and the two file commands, through real menus and
# dialogs: the colour dialog's first choice reaches the window; a high-score
# file chosen for alphabet 初級 is read at the next set-up and receives the
# next ranking entry; a landing sound chosen for the run is the one the
# landing plays.
# Usage: settings.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

work="$(mktemp -d)"
trap 'stop_game; stop_display; rm -rf "$work"' EXIT
mkdir "$work/mine"
{
  printf 'MINE\r\nMINE\r\n'
  for i in 1 2 3 4 5 6 7 8 9 10; do printf 'Mine%d\r\n20/01/%02d\r\n0\r\n' "$i" "$i"; done
} >"$work/mine/MY_RANKING.DAT"

start_display 1280x1024x24
start_game "$exe" "$work"
window_geometry "$WID"
client_pixel() {  # x y: the colour at a point of the client area
  import -window root "$work/screen.png"
  pixel "$work/screen.png" $(( WX + $1 )) $(( WY + WH - 345 + $2 ))
}

# A visible window other than the game's, once one has appeared.
other_window() {
  local id
  for i in $(seq 1 50); do
    for id in $(find_windows --onlyvisible --name '.' || true); do
      [ "$id" != "$WID" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
}

# 設定 > 画面全体の背景色: the dialog opens on (191, 0, 96); Enter takes it.
[ "$(client_pixel 4 4)" = "408080" ] || e2e_fail "the window does not start grey-green"
dialog=""
for attempt in 1 2 3 4 5; do
  game_menu m c
  dialog="$(other_window)"
  [ -n "$dialog" ] && break
done
[ -n "$dialog" ] || e2e_fail "the colour dialog did not open"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Return
window_is_chosen_colour() { [ "$(client_pixel 4 4)" = "bf0060" ]; }
wait_until 50 window_is_chosen_colour || e2e_fail "the window colour is $(client_pixel 4 4), not bf0060"
[ "$(client_pixel 292 172)" = "000000" ] || e2e_fail "the play field changed colour too"
echo "background colour: bf0060 behind the labels, the play field still black"

# ファイル > ZOV Mode > ハイスコアファイルの指定: OK keeps alphabet 初級, then the file.
open_by_menu ファイルを開く f v h
answer_dialog ファイルを開く key Return
enter_file_name ハイスコアファイルの指定 "$work/mine/MY_RANKING.DAT"
choose_by_menu c a 'set up course 1 level 1$'
start_playing 1 1
hit
miss 10
answer_dialog ゲーム終了 key Return
answer_dialog ハイスコアに登録する名前 key --delay 30 ctrl+a M e Return
wait_log 'game over score 1 misses 10' 1
head -c 200 "$work/mine/MY_RANKING.DAT" | grep -q "^Me" || e2e_fail "the chosen file did not get the entry"
[ ! -e "$work/HSA_LV1.DAT" ] || e2e_fail "the default file was written instead of the chosen one"
echo "high-score file: the chosen file was read and got the entry"

# ファイル > ZOV Mode > サウンドファイルの指定: 落下の音, then a file of our own.
open_by_menu ファイルを開く f v s
answer_dialog ファイルを開く key --delay 100 Right Return
enter_file_name サウンドファイルの指定 "$work/mine/BOOM.WAV"
choose_by_menu m s 'sound on$'
start_playing 1 1
wait_log 'landed on tick 45' 1 30
wait_log "play $work/mine/BOOM.WAV" 1
answer_dialog ゲーム終了 key Return
echo "PASS: background colour and both file commands"
