#!/usr/bin/env bash
# Two game windows open on one folder, each with the ranking it loaded at
# start-up: a game entered in one and then a game entered in the other must
# both be in the file, and a second game in the first window keeps the
# other's entry too. Real windows, real keys, the real file.
# Usage: two-windows.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

work="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; stop_display; rm -rf "$work"' EXIT

# A heading and ten entries Old1..Old10 that all scored 0: any hit enters.
{
  printf 'HEAD1\r\nHEAD2\r\n'
  for i in 1 2 3 4 5 6 7 8 9 10; do printf 'Old%d\r\n20/01/%02d\r\n0\r\n' "$i" "$i"; done
} >"$work/HSA_LV1.DAT"

# launch NAME: starts one more game in the folder, its log in NAME.log;
# sets NAME_PID and NAME_WID.
launch() {
  local log="$work/$1.log" pid wid
  (cd "$work" && QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="kestrava.game.debug=true" \
     exec "$exe" >"$log" 2>&1) &
  pid=$!
  pids+=("$pid")
  wid="$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Kestrava$' 2>/dev/null | head -n 1 || true)"
  [ -n "$wid" ] || e2e_fail "no window of game $1 appeared"
  eval "${1}_PID=$pid ${1}_WID=$wid"
}

# use NAME: the helpers of game-session.sh now drive that window.
use() {
  local pid="${1}_PID" wid="${1}_WID"
  GAME_PID="${!pid}"
  WID="${!wid}"
  GAME_LOG="$work/$1.log"
  focus_game
}

# play HITS NAME: a game of HITS hits and ten misses, entered under NAME.
play() {
  local i ended
  ended="$(log_count "game over score $1 misses 10")"
  start_playing 1 1
  for (( i = 0; i < $1; i++ )); do hit; done
  miss 10
  answer_dialog ゲーム終了 key Return
  answer_dialog ハイスコアに登録する名前 key --delay 30 ctrl+a $(echo "$2" | sed 's/./& /g') Return
  wait_log "game over score $1 misses 10" $(( ended + 1 ))
}

# names: the names of the file's ten entries, one line.
names() {
  tr -d '\r' <"$work/HSA_LV1.DAT" | awk 'NR >= 3 && (NR - 3) % 3 == 0' | paste -sd' '
}

# expect_names NAMES MESSAGE: waits a moment for the file to hold NAMES.
has_names() { [ "$(names)" = "$1" ]; }
expect_names() {
  wait_until 30 has_names "$1" || e2e_fail "$2: $(names)"
}

start_display 1280x1024x24
launch first
launch second

use first
play 2 Alpha
expect_names "Alpha Old1 Old2 Old3 Old4 Old5 Old6 Old7 Old8 Old9" "the first window's entry is not as expected"

use second
play 3 Beta
expect_names "Beta Alpha Old1 Old2 Old3 Old4 Old5 Old6 Old7 Old8" "the second window's entry lost the first one's"
echo "second window: Beta entered above Alpha, which it never loaded"

use first
play 1 Gamma
expect_names "Beta Alpha Gamma Old1 Old2 Old3 Old4 Old5 Old6 Old7" "the first window's second entry lost the other's"
today="$(date +%y/%m/%d)"
[ "$(tr -d '\r' <"$work/HSA_LV1.DAT" | sed -n '4p;7p;10p' | paste -sd' ')" = "$today $today $today" ] \
  || e2e_fail "the new entries do not carry today's date"
[ "$(tr -d '\r' <"$work/HSA_LV1.DAT" | wc -l)" -eq 32 ] || e2e_fail "the file does not hold 32 lines"
# Nothing of the game's is left beside the ranking: no temporary file, and no
# lock file (the lock is taken on a descriptor, not on a file beside it).
no_leftovers() { ! ls -A "$work" | grep -qE '^\.?HSA_LV1\.DAT\.'; }
wait_until 30 no_leftovers || e2e_fail "a lock or temporary file was left behind: $(ls -A "$work" | paste -sd' ')"
echo "PASS: two windows on one folder, every entry kept"
