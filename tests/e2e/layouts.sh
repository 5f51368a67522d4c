#!/usr/bin/env bash
# The katakana course on other keyboard layouts, with real keys. The test's
# own Xvfb is switched with setxkbmap to German, Spanish, US international,
# a JIS board under a US layout and the JIS layout itself, and the keys go
# through XTest by keycode, as a player's board sends them. Every key on a
# kana place is judged once, as the kana of its place: dead keys (which type
# no text) and the JIS board's ¥ and ろ under a US layout (no symbol at all)
# too, and the key after a dead key as itself, with no accent carried over.
# 半角/全角 on the JIS layout's grave key is no key press.
# With "wayland" the same keys reach the game through weston instead.
# Usage: layouts.sh path/to/kestrava [xcb|wayland]
set -euo pipefail
exe="$(realpath "$1")"
platform="${2:-xcb}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"
source "$here/weston-session.sh"

command -v setxkbmap >/dev/null || e2e_fail "setxkbmap is missing (scripts/setup.sh --tests installs it)"

work="$(mktemp -d)"
trap 'stop_game; stop_weston; stop_display; rm -rf "$work"' EXIT
start_display 1280x1024x24
setxkbmap -model pc105 -layout us

if [ "$platform" = wayland ]; then
  start_weston "$work"
  start_game_on_weston "$exe" "$work"
  activate_game
  close_end_message() { close_end_message_on_weston; }
else
  start_game "$exe" "$work"
  close_end_message() { answer_dialog ゲーム終了 key Return; }
fi
choose_by_menu c k 'set up course 2 level 1$'

# since_start PATTERN: matching log lines since the last game started.
since_start() {
  awk -v pattern="$1" '/game started/ { n = 0 } $0 ~ pattern { n++ } END { print n + 0 }' "$GAME_LOG"
}

playing() {
  [ "$(log_count 'game started')" -gt "$(log_count 'game over score ')" ]
}

# A game that ended (tenth miss or a landing) shows its end message, and the
# game logs its end once that is closed; then the next one starts.
ensure_playing() {
  if playing && { [ "$(since_start 'judged miss')" -ge 10 ] || [ "$(since_start 'landed on tick')" -gt 0 ]; }; then
    close_end_message
  fi
  playing || start_playing 2 1
}

judged_lines() {
  log_count ' judged '
}

# judged_as KEY CODE WHAT: the key (an X keycode, "shift+" before it for
# Shift) is judged exactly once, with the code CODE (a kana's byte in
# decimal). A key that a landing beat to the judging goes again in a new game.
judged_as() {
  local key="$1" code="$2" what="$3" attempt before landings i line
  for attempt in 1 2 3; do
    ensure_playing
    before="$(judged_lines)"
    landings="$(log_count 'landed on tick')"
    xdotool key "$key"
    for (( i = 0; i < 200; i++ )); do
      [ "$(judged_lines)" -gt "$before" ] && break
      [ "$(log_count 'landed on tick')" -gt "$landings" ] && break
      sleep 0.05
    done
    if [ "$(judged_lines)" -gt "$before" ]; then
      line="$(grep ' judged ' "$GAME_LOG" | sed -n "$(( before + 1 ))p")"
      [[ "$line" == *"key $code judged "* ]] \
        || e2e_fail "$what (keycode $key) was judged as '${line##*: }', not as code $code"
      # Nothing else came of it: no second key, no accent on a later one.
      sleep 0.3
      [ "$(judged_lines)" -eq $(( before + 1 )) ] \
        || e2e_fail "$what (keycode $key) was judged $(( $(judged_lines) - before )) times"
      return 0
    fi
    [ "$(log_count 'landed on tick')" -gt "$landings" ] \
      || e2e_fail "$what (keycode $key) was not judged"
  done
  e2e_fail "$what (keycode $key) was beaten to the judging by a landing three times"
}

# no_key_press KEY WHAT: KEY is judged as nothing, neither now nor with the
# key after it (judged_as counts that one's judgements).
no_key_press() {
  ensure_playing
  local before
  before="$(judged_lines)"
  xdotool key "$1"
  sleep 0.3
  [ "$(judged_lines)" -eq "$before" ] || e2e_fail "$2 (keycode $1) was judged as a key press"
}

layout() {
  setxkbmap "$@"
  # The server tells its clients of the new keymap before any later key,
  # and weston hands it on to the game the same way; the pause is only a
  # cushion for a loaded machine.
  sleep 0.5
  echo "layout: $*"
}

# The codes: ﾛ 219, ﾍ 205, ｲ 178, ｹ 185, ﾞ 222 (no course character: a miss), ｫ 171, ｰ 176.
# X keycodes: 49 the key left of 1, 21 left of Backspace, 26 E, 34 right of P,
# 48 the second right of L (US '), 15 the 6, 65 Space, 97 ろ, 132 ¥.
layout -layout de
judged_as 49 219 "German dead ^"
judged_as 26 178 "e after a dead ^"
judged_as 21 205 "German dead ´"
judged_as 26 178 "e after a dead ´"
judged_as 49 219 "German dead ^ once"
judged_as 49 219 "German dead ^ twice"
judged_as shift+49 219 "German ° (Shift and the dead ^ key)"
judged_as 21 205 "German dead ´ before Space"
judged_as 65 0 "Space after a dead ´ (ignored)"

layout -layout es
judged_as 48 185 "Spanish dead ´"
judged_as 26 178 "e after a Spanish dead ´"
judged_as 34 222 "Spanish dead \`"
judged_as shift+34 222 "Spanish dead ^"
judged_as 26 178 "e after a Spanish dead ^"

layout -layout us -variant intl
judged_as 49 219 "US international dead \`"
judged_as 48 185 "US international dead '"
judged_as shift+15 171 "US international dead ^ (Shift+6)"
judged_as 26 178 "e after a US international dead ^"

layout -model jp106 -layout us
judged_as 97 219 "ろ of a JIS board under a US layout"
judged_as 132 176 "¥ of a JIS board under a US layout"
judged_as shift+97 219 "Shift+ろ of a JIS board under a US layout"

layout -model jp106 -layout jp
no_key_press 49 "半角/全角"
judged_as 97 219 "ろ of the JIS layout"
judged_as 132 176 "¥ of the JIS layout"

layout -model pc105 -layout us
[ "$(log_count 'judged ignored')" -eq 1 ] || e2e_fail "$(log_count 'judged ignored') keys were ignored, not the one Space"
echo "PASS: dead keys and keys without a symbol judged by their place on $platform, each once"
