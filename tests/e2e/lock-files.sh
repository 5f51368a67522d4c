#!/usr/bin/env bash
# Files any user can leave beside a ranking in a shared folder, named as lock
# files, cannot stop the real game. With another user's stale
# HSA_LV1.DAT.lock and a pipe at HSA_LV1.DAT.lock.rmlock, and then a link to
# /dev/zero there, each game entered is in the file at once, the game goes on
# and its memory stays small. Then another window of the player's holds the
# ranking's lock (flock, as the game takes it) while a pipe is swapped in for
# the .lock file: the entry waits its turn and is recorded when the lock is
# let go. The player's copies beside the ranking survive it all.
# Usage: lock-files.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

work="$(mktemp -d)"
holder=""
# The other window's lock lets go when told, also when the test ends early.
trap 'touch "$work/release"; [ -n "$holder" ] && wait "$holder"; stop_game; stop_display; rm -rf "$work"' EXIT
# The player's own runtime folder, where the game keeps its locks.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
shared="$work/shared"
mkdir -m 1777 "$shared"
rank="$shared/HSA_LV1.DAT"

# A heading and ten entries Old1..Old10 that all scored 0: any hit enters.
{
  printf 'HEAD1\r\nHEAD2\r\n'
  for i in 1 2 3 4 5 6 7 8 9 10; do printf 'Old%d\r\n20/01/%02d\r\n0\r\n' "$i" "$i"; done
} >"$rank"
cp "$rank" "$work/original"
for copy in backup before 202612; do cp "$rank" "$rank.$copy"; done
# What another user left: the lock of a game of this machine that is gone,
# and a pipe beside it.
gone="$(sh -c 'echo $$')"
printf '%s\nkestrava\n%s\n' "$gone" "$(hostname)" >"$rank.lock"
mkfifo "$rank.lock.rmlock"
if [ "$(id -u)" -eq 0 ]; then chown -h nobody "$rank.lock" "$rank.lock.rmlock"; fi

# A game that reads /dev/zero without end runs out of room, not the machine
# (the address sanitizer needs its own vast room, and gets it).
if ! grep -qa __asan_init "$exe"; then ulimit -v 4000000; fi

# play HITS NAME: a game of HITS hits and ten misses, entered under NAME.
play() {
  local i
  start_playing 1 1
  for (( i = 0; i < $1; i++ )); do hit; done
  miss 10
  answer_dialog ゲーム終了 key Return
  answer_dialog ハイスコアに登録する名前 key --delay 30 ctrl+a $(echo "$2" | sed 's/./& /g') Return
}

names() { tr -d '\r' <"$rank" | awk 'NR >= 3 && (NR - 3) % 3 == 0' | paste -sd' '; }
has_names() { [ "$(names)" = "$1" ]; }
expect_names() { wait_until 50 has_names "$1" || e2e_fail "$2: $(names)"; }

# The game's resident memory stays that of a small program.
small() {
  local kb
  kb="$(awk '/^VmRSS:/ {print $2}' "/proc/$GAME_PID/status")"
  [ "${kb:-0}" -lt 400000 ] || e2e_fail "the game's memory grew to $kb kB $1"
}

start_display 1280x1024x24
start_game "$exe" "$shared"

play 1 Alpha
expect_names "Alpha Old1 Old2 Old3 Old4 Old5 Old6 Old7 Old8 Old9" \
  "with a stale lock and a pipe beside it, the entry is not in the file"
small "with a pipe beside the ranking"
echo "a stale lock file and a pipe beside it: the entry is recorded"

rm "$rank.lock.rmlock"
ln -s /dev/zero "$rank.lock.rmlock"
if [ "$(id -u)" -eq 0 ]; then chown -h nobody "$rank.lock.rmlock"; fi
play 2 Beta
expect_names "Beta Alpha Old1 Old2 Old3 Old4 Old5 Old6 Old7 Old8" \
  "with a link to /dev/zero beside the ranking, the entry is not in the file"
small "with a link to /dev/zero beside the ranking"
echo "a link to /dev/zero beside it: the entry is recorded, the memory small"

# Another window holds the ranking's lock until told to let go.
locks=("$XDG_RUNTIME_DIR"/kestrava/*.lock)
[ "${#locks[@]}" -eq 1 ] && [ -f "${locks[0]}" ] || e2e_fail "the game's lock is not one file of the runtime folder: ${locks[*]}"
flock -x "${locks[0]}" -c "touch '$work/held'; while [ ! -e '$work/release' ]; do sleep 0.05; done" &
holder=$!
wait_until 50 test -e "$work/held" || e2e_fail "the other window did not get the lock"
start_playing 1 1
for (( i = 0; i < 3; i++ )); do hit; done
miss 10
answer_dialog ゲーム終了 key Return
rm "$rank.lock"
mkfifo "$rank.lock"
answer_dialog ハイスコアに登録する名前 key --delay 30 ctrl+a G a m m a Return
sleep 0.3
has_names "Beta Alpha Old1 Old2 Old3 Old4 Old5 Old6 Old7 Old8" \
  || e2e_fail "the entry was written while another window held the lock: $(names)"
touch "$work/release"
wait "$holder"
holder=""
expect_names "Gamma Beta Alpha Old1 Old2 Old3 Old4 Old5 Old6 Old7" \
  "the entry that waited for the other window is not in the file"
echo "a pipe swapped in for .lock while another window held the lock: the entry waited its turn"

# The game goes on: one more game starts and is judged.
start_playing 1 1
miss 1

for copy in backup before 202612; do
  cmp -s "$rank.$copy" "$work/original" || e2e_fail "the player's copy $rank.$copy is gone or changed"
done
[ -p "$rank.lock" ] && [ -L "$rank.lock.rmlock" ] || e2e_fail "what another user left beside the ranking was touched"
no_leftovers() { ! ls -A "$shared" | grep -q 'kestrava-'; }
wait_until 30 no_leftovers || e2e_fail "a temporary file was left behind: $(ls -A "$shared" | paste -sd' ')"
echo "PASS: nothing beside the ranking stopped an entry; the player's copies are whole"
