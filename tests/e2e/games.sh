#!/usr/bin/env bash
# Every course at every level, played with real keys: one game lands
# untouched, one ends on the tenth miss. Each key is judged once, the end
# shows its message, and no game below the ranking writes a file.
# Usage: games.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

work="$(mktemp -d)"
trap 'stop_game; stop_display; rm -rf "$work"' EXIT
start_display 1280x1024x24
start_game "$exe" "$work"

courses=(a k t)   # access keys of the course menu entries
levels=(a b c)    # access keys of the level menu entries
for c in 1 2 3; do
  for l in 1 2 3; do
    choose_by_menu c "${courses[$((c - 1))]}" "set up course $c level "
    choose_by_menu l "${levels[$((l - 1))]}" "set up course $c level $l\$"

    # Untouched: the character lands on tick 45.
    start_playing "$c" "$l"
    landed="$(log_count 'landed on tick 45')"
    wait_log 'landed on tick 45' $(( landed + 1 )) 30
    answer_dialog ゲーム終了 key Return

    # Ten misses end the next game at once, wherever the character is: its
    # message comes with the tenth miss judged, no sooner (a message open
    # after the ninth takes the tenth key itself, unjudged) and without a
    # landing. The end is logged once the message is closed.
    start_playing "$c" "$l"
    landings="$(log_count 'landed on tick')"
    misses="$(log_count 'judged miss')"
    tenth="$(log_count 'game over score 0 misses 10')"
    miss 9
    xdotool key Escape
    message="$(wait_dialog ゲーム終了)"
    judged=$(( $(log_count 'judged miss') - misses ))
    [ "$judged" -eq 10 ] || e2e_fail "the game ended on its miss number $judged, not the tenth"
    [ -n "$message" ] || e2e_fail "no end message after the tenth miss"
    [ "$(log_count 'landed on tick')" -eq "$landings" ] || e2e_fail "the tenth miss did not end the game: the character landed"
    answer_dialog ゲーム終了 key Return
    wait_log 'game over score 0 misses 10' $(( tenth + 1 ))
    echo "course $c level $l: landed, and ended on the tenth miss"
  done
done

# No game beat its ranking: nothing was written.
[ -z "$(ls "$work" | grep -i '\.dat$' || true)" ] || e2e_fail "a high-score file was written"
# Each key was judged exactly once: 10 misses in each of the 9 ten-miss games,
# and the 9 landings ended untouched.
[ "$(log_count 'judged miss')" -eq 90 ] || e2e_fail "$(log_count 'judged miss') misses were judged, not 90"
[ "$(log_count 'game over score 0 misses 0')" -eq 9 ] || e2e_fail "not every landing ended untouched"
echo "PASS: nine courses and levels, each landed and ended by ten misses"
