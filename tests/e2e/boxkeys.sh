#!/usr/bin/env bash
# Keys typed in a game's last moments, before the end-of-game message or the
# ranking name box is on screen, answer neither: a Return or Space or Esc
# right behind the tenth miss leaves the message open until the player
# answers it, and the name box does not take the default name from a key
# typed before it appeared. Keys typed once a box is shown work as usual.
# Usage: boxkeys.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

work="$(mktemp -d)"
trap 'stop_game; stop_display; rm -rf "$work"' EXIT
# A ranking of ten entries that all scored 0: one hit enters it.
{
  printf 'HEAD1\r\nHEAD2\r\n'
  for i in 1 2 3 4 5 6 7 8 9 10; do printf 'Old%d\r\n20/01/%02d\r\n0\r\n' "$i" "$i"; done
} >"$work/HSA_LV1.DAT"
start_display 1280x1024x24
start_game "$exe" "$work"

# still_open TITLE: the box titled TITLE is on screen, and stays a moment.
still_open() {
  [ -n "$(wait_dialog "$1")" ] || e2e_fail "no window titled $1 appeared"
  sleep 1
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 \
    || e2e_fail "the window titled $1 was closed by keys typed before it appeared"
}

for keys in Return space Escape; do
  start_playing 1 1
  ends="$(log_count 'game over')"
  miss 9
  # The tenth miss, and at once what would close the message.
  xdotool key --delay 0 Escape "$keys" "$keys"
  still_open ゲーム終了
  [ "$(log_count 'game over')" -eq "$ends" ] || e2e_fail "the game was over before its message was answered"
  answer_dialog ゲーム終了 key Return
  wait_log 'game over' $(( ends + 1 ))
  echo "$keys typed behind the tenth miss: the message stayed until answered"
done

# A game that enters the ranking: one hit, then the tenth miss with two
# Returns behind it, enough to close the message and accept the name box.
start_playing 1 1
hit
miss 9
xdotool key --delay 0 Escape Return Return
still_open ゲーム終了
answer_dialog ゲーム終了 key Return
still_open ハイスコアに登録する名前
answer_dialog ハイスコアに登録する名前 key --delay 30 ctrl+a K e s t r e l Return
wait_log 'game over score 1 misses 10' 1
name_saved() { head -n 3 "$work/HSA_LV1.DAT" | grep -q '^Kestre'; }
wait_until 50 name_saved \
  || e2e_fail "the name typed into the box is not in the ranking: $(head -c 80 "$work/HSA_LV1.DAT" | tr '\r\n' '  ')"
echo "PASS: keys typed before a box appeared answered neither box"
