#!/usr/bin/env bash
# The window search under every end-to-end script: Debian 12's xdotool gives
# a search up when a window is destroyed while it looks (a box closing as
# the script waits for the next one), with an X error and nothing found.
# That must be asked again, never taken for "no such window" nor for "the
# box has closed". xdotool is stood in for by a function that answers each
# search from a script, as the real one does; no display is needed.
# Usage: window-search.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"

answers="$(mktemp)"
trap 'rm -f "$answers" "$answers.asked"' EXIT
# answer_with ANSWER...: the next searches answer in turn (the last one
# again after that): an id, "none" (no match) or "error" (the X error).
answer_with() {
  printf '%s\n' "$@" >"$answers"
  echo 0 >"$answers.asked"
}
asked() { cat "$answers.asked"; }
xdotool() {
  local n answer
  [ "$1" = search ] || e2e_fail "the helpers ran xdotool $*"
  n="$(asked)"
  echo $(( n + 1 )) >"$answers.asked"
  answer="$(sed -n "$(( n + 1 ))p" "$answers")"
  [ -n "$answer" ] || answer="$(tail -n 1 "$answers")"
  case "$answer" in
    error) echo "X Error of failed request:  BadWindow (invalid Window parameter)" >&2; return 1 ;;
    none) return 1 ;;
    *) echo "$answer" ;;
  esac
}

# A window that is there is found, even behind two searches that erred.
answer_with error error 4194334
[ "$(wait_window ゲーム終了 5)" = 4194334 ] || e2e_fail "wait_window gave up on an X error"
# The first of several.
answer_with none "$(printf '41\n42')"
[ "$(wait_window ゲーム終了 5)" = 41 ] || e2e_fail "wait_window did not print the first window alone"
# None there: nothing, once its time is up, and not much later.
answer_with none
start=$SECONDS
[ -z "$(wait_window ゲーム終了 1)" ] || e2e_fail "wait_window found a window that is not there"
[ $(( SECONDS - start )) -le 3 ] || e2e_fail "wait_window took $(( SECONDS - start )) s for a 1 s wait"
[ "$(asked)" -gt 1 ] || e2e_fail "wait_window asked only once in a second"

# A box is gone only when a search says so without an error.
answer_with error
! window_gone ゲーム終了 || e2e_fail "searches that only erred were taken for a closed box"
answer_with error none
window_gone ゲーム終了 || e2e_fail "a box that has closed was not seen to"
answer_with 4194334
! window_gone ゲーム終了 || e2e_fail "an open box was taken for a closed one"
echo "PASS: the window search asks again after an X error"
