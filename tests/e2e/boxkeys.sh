#!/usr/bin/env bash
# Keys typed in a game's last moments answer neither the end-of-game message
# nor the ranking name box: a burst of ten misses with a Return, Space or Esc
# right behind it, before the message is on screen or in the few milliseconds
# after it appeared, leaves the message open until the player answers it, and
# letters typed on behind a Return do not become the name. Keys typed once a
# box has been on screen a moment work as usual.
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
  [ -n "$(wait_dialog "$1" 5)" ] \
    || e2e_fail "no window titled $1 on screen: keys typed before the player could see it closed it at once"
  sleep 1
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 \
    || e2e_fail "the window titled $1 was closed by keys typed before the player could see it"
}

ten_misses=(Escape Escape Escape Escape Escape Escape Escape Escape Escape Escape)

# The whole end of a game in one burst: the ten misses as fast as the X
# server takes them, then after DELAY seconds the key that would close the
# message. At 0 it comes before the message is on screen; at 8 and 30 ms the
# message has usually been exposed already, and a box that only drops what
# came before its exposure takes it as the answer.
for delay in 0 0.008 0.030; do
  for keys in Return space Escape; do
    start_playing 1 1
    ends="$(log_count 'game over')"
    xdotool key --delay 0 "${ten_misses[@]}" sleep "$delay" key "$keys"
    still_open ゲーム終了
    [ "$(log_count 'game over')" -eq "$ends" ] || e2e_fail "the game was over before its message was answered"
    answer_dialog ゲーム終了 key Return
    wait_log 'game over' $(( ends + 1 ))
    echo "$keys ${delay}s behind ten misses: the message stayed until answered"
  done
done

# A game that enters the ranking: one hit, then the burst with a Return and
# letters behind it, enough on their own to close the message and name the
# entry "xyz". Then the message answered, with letters typed on at once: they
# come before the name box could have been read and are not the name either.
start_playing 1 1
hit
xdotool key --delay 0 "${ten_misses[@]}" sleep 0.015 key Return sleep 0.02 key --delay 0 x y z Return
still_open ゲーム終了
answer_dialog ゲーム終了 key Return sleep 0.02 key --delay 0 x y z Return
still_open ハイスコアに登録する名前
answer_dialog ハイスコアに登録する名前 key --delay 30 ctrl+a K e s t r e l Return
wait_log 'game over score 1 misses 10' 1
name_saved() { head -n 3 "$work/HSA_LV1.DAT" | grep -q '^Kestre'; }
wait_until 50 name_saved \
  || e2e_fail "the name typed into the box is not in the ranking: $(head -c 80 "$work/HSA_LV1.DAT" | tr '\r\n' '  ')"
echo "PASS: keys typed in a game's last moments answered neither box"
