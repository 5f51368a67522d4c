#!/usr/bin/env bash
# A game that beats the ranking, played with real keys: the player types an
# eight-letter name and the file holds its first six, today's date and the
# score, byte for byte. Then the reset reached by access keys (ファイル >
# ZOV Mode > ハイスコアをDefaultに戻す, then OK) writes the exact default file
# of the current course and level and touches no other, and the high-score
# view opens from the 設定 menu and closes with Esc.
# Usage: ranking.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fixtures="$here/../fixtures"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

work="$(mktemp -d)"
trap 'stop_game; stop_display; rm -rf "$work"' EXIT

# ranking NAME: a heading and ten entries NAME1..NAME10 that all scored 0.
ranking() {
  printf 'HEAD1\r\nHEAD2\r\n'
  for i in 1 2 3 4 5 6 7 8 9 10; do printf '%s%d\r\n20/01/%02d\r\n0\r\n' "$1" "$i" "$i"; done
}
ranking Old >"$work/HSA_LV1.DAT"
ranking Kana >"$work/HSK_LV1.DAT"
cp "$work/HSK_LV1.DAT" "$work/kana.before"

start_display 1280x1024x24
start_game "$exe" "$work"

# Three hits, then ten misses.
start_playing 1 1
hit; hit; hit
miss 10
answer_dialog ゲーム終了 key Return
{
  printf 'HEAD1\r\nHEAD2\r\n'
  printf 'Kawasa\r\n%s\r\n 3\r\n' "$(date +%y/%m/%d)"
  for i in 1 2 3 4 5 6 7 8 9; do printf 'Old%d\r\n20/01/%02d\r\n0\r\n' "$i" "$i"; done
} >"$work/expected.DAT"
answer_dialog ハイスコアに登録する名前 key --delay 30 ctrl+a K a w a s a k i Return
wait_log 'game over score 3 misses 10' 1
# The file is written once the name box has gone, a moment later (longer on
# a busy disk, or while another window holds the ranking's lock).
wait_until 50 cmp -s "$work/HSA_LV1.DAT" "$work/expected.DAT" \
  || { cmp "$work/HSA_LV1.DAT" "$work/expected.DAT"; e2e_fail "the ranking file is not as expected"; }
echo "ranking entry: Kawasaki recorded as Kawasa with today's date and 3"

# The reset, by access keys, then OK.
open_by_menu ハイスコア書き換え f v n
answer_dialog ハイスコア書き換え key Return
wait_until 50 cmp -s "$work/HSA_LV1.DAT" "$fixtures/HSA_LV1.reset.DAT" \
  || e2e_fail "the reset did not write the default file"
cmp "$work/HSK_LV1.DAT" "$work/kana.before" || e2e_fail "the reset touched the katakana file"
[ "$(ls "$work" | grep -c '\.DAT$')" -eq 3 ] || e2e_fail "the reset wrote another file: $(ls "$work")"
echo "reset: the default alphabet 初級 file, nothing else"

# The high-score view over the play field: opened from 設定, closed with Esc.
window_geometry "$WID"
field="201x297+$(( WX + 192 ))+$(( WY + WH - 345 + 24 ))"
field_brightest() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "$field" +repage -format '%[max]' info:
}
field_is_black() { [ "$(field_brightest)" = "0" ]; }
# The box that just closed may still show where it stood until the window
# has painted that part again.
wait_until 30 field_is_black || e2e_fail "the play field is not black before the view opens"
shown=""
for attempt in 1 2 3 4 5; do
  game_menu m h
  sleep 0.5
  [ "$(field_brightest)" != "0" ] && { shown=yes; break; }
done
[ -n "$shown" ] || e2e_fail "the high-score view did not open from the 設定 menu"
focus_game
xdotool key Escape
wait_until 30 field_is_black || e2e_fail "Esc did not close the high-score view"
echo "PASS: ranking entry, reset and high-score view by real keys"
