# Shared by the end-to-end tests that play: starts the real game on the
# private display with its game log switched on, and plays it with real keys.
# The log says which character falls and how each key was judged, so a test
# can aim its keys and check every one of them. Source after xvfb-session.sh.

# start_game EXE WORKDIR: starts the game in WORKDIR; sets GAME_PID, GAME_LOG, WID.
start_game() {
  GAME_LOG="$2/game.log"
  (cd "$2" && QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="kestrava.game.debug=true" \
     exec "$1" >"$GAME_LOG" 2>&1) &
  GAME_PID=$!
  WID="$(wait_window Kestrava)"
  [ -n "$WID" ] || e2e_fail "no window titled Kestrava appeared"
  focus_game
}

stop_game() {
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

focus_game() {
  xdotool windowfocus --sync "$WID" 2>/dev/null || true
}

# log_count PATTERN: how many lines of the game log match (grep -E).
log_count() {
  grep -cE "$1" "$GAME_LOG" 2>/dev/null || true
}

# wait_log PATTERN COUNT [SECONDS]: waits until COUNT lines match.
wait_log() {
  local limit=$(( ${3:-20} * 20 )) i
  for (( i = 0; i < limit; i++ )); do
    [ "$(log_count "$1")" -ge "$2" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended while waiting for '$1'"
    sleep 0.05
  done
  e2e_fail "waited in vain for $2 log lines '$1' (have $(log_count "$1"))"
}

# game_menu MENU ENTRY [SUBENTRY]: a menu of the game's window by its access
# keys (menu_keys), and an entry of the submenu that ENTRY opens. On a loaded
# machine a menu may not be open yet when the next key arrives, so callers
# check the effect and retry.
game_menu() {
  menu_keys "$WID" "$1" "$2"
  if [ -n "${3:-}" ]; then
    sleep 0.4
    xdotool key "$3"
  fi
}

# wait_dialog TITLE [SECONDS]: prints the id of the visible window titled TITLE.
wait_dialog() {
  wait_window "$1" "${2:-10}"
}

# window_painted ID: the window shows more than one flat colour. A box is
# mapped before the game has drawn it, and the game takes no keys for a box
# it has not shown yet: type only into a box that is on screen.
window_painted() {
  local colours
  colours="$(import -window "$1" png:- 2>/dev/null | convert - -format '%k' info: 2>/dev/null)" || return 1
  [ "${colours:-0}" -gt 2 ]
}

# wait_painted ID: waits up to ten seconds for the window to be drawn.
wait_painted() {
  wait_until 100 window_painted "$1" || e2e_fail "window $1 was never drawn"
}

# open_by_menu TITLE MENU ENTRY [SUBENTRY]: runs a menu entry until the
# window titled TITLE is open.
open_by_menu() {
  local title="$1" attempt
  shift
  for attempt in 1 2 3 4 5; do
    game_menu "$@"
    [ -n "$(wait_dialog "$title" 3)" ] && return 0
  done
  e2e_fail "alt+$1 did not open the window titled $title"
}

# answer_dialog TITLE KEYS...: waits for the window, gives it the keyboard and
# types. A box takes no keys in its first moments on screen (they were typed
# before the player could read it): the keys come half a second after it is drawn.
answer_dialog() {
  local title="$1" id
  shift
  id="$(wait_dialog "$title")"
  [ -n "$id" ] || e2e_fail "no window titled $title appeared"
  wait_painted "$id"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.5
  xdotool "$@"
  for i in $(seq 1 100); do
    window_gone "$title" && { focus_game; return 0; }
    sleep 0.05
  done
  e2e_fail "the window titled $title did not close"
}

# enter_file_name TITLE PATH: types a path into the open-file dialog titled
# TITLE and presses Enter until it closes (the first Enter may only take the
# completion the dialog offers while the path is typed).
enter_file_name() {
  local id
  id="$(wait_dialog "$1")"
  [ -n "$id" ] || e2e_fail "no window titled $1 appeared"
  wait_painted "$id"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.2
  xdotool type --delay 20 "$2"
  for i in $(seq 1 6); do
    sleep 0.5
    window_gone "$1" && { focus_game; return 0; }
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key Return
  done
  e2e_fail "the window titled $1 did not close"
}

# choose_by_menu MENU ENTRY PATTERN: runs a menu entry until the log shows PATTERN once more.
choose_by_menu() {
  local before attempt
  before="$(log_count "$3")"
  for attempt in 1 2 3 4 5; do
    game_menu "$1" "$2"
    for i in $(seq 1 20); do
      [ "$(log_count "$3")" -gt "$before" ] && return 0
      sleep 0.1
    done
  done
  e2e_fail "menu alt+$1 $2 did not lead to '$3'"
}

# start_playing COURSE LEVEL: Enter on the main window starts a game; checks it is the one meant.
start_playing() {
  local before
  before="$(log_count 'game started')"
  focus_game
  xdotool key Return
  wait_log 'game started' $(( before + 1 ))
  grep -E 'game started' "$GAME_LOG" | tail -n 1 | grep -q "course $1 level $2 " \
    || e2e_fail "the game started in the wrong course or level: $(grep 'game started' "$GAME_LOG" | tail -n 1)"
}

# The key that types a byte of a course, on the US layout Xvfb has. Kana are
# typed by their place on the JIS kana layout.
kana_keys=(
  [0xA6]=shift+0 [0xA7]=shift+3 [0xA8]=shift+e [0xA9]=shift+4 [0xAA]=shift+5
  [0xAB]=shift+6 [0xAC]=shift+7 [0xAD]=shift+8 [0xAE]=shift+9 [0xAF]=shift+z
  [0xB0]=shift+minus [0xB1]=3 [0xB2]=e [0xB3]=4 [0xB4]=5 [0xB5]=6 [0xB6]=t [0xB7]=g
  [0xB8]=h [0xB9]=apostrophe [0xBA]=b [0xBB]=x [0xBC]=d [0xBD]=r [0xBE]=p [0xBF]=c
  [0xC0]=q [0xC1]=a [0xC2]=z [0xC3]=w [0xC4]=s [0xC5]=u [0xC6]=i [0xC7]=1
  [0xC8]=comma [0xC9]=k [0xCA]=f [0xCB]=v [0xCC]=2 [0xCD]=equal [0xCE]=minus
  [0xCF]=j [0xD0]=n [0xD1]=backslash [0xD2]=slash [0xD3]=m [0xD4]=7 [0xD5]=8
  [0xD6]=9 [0xD7]=o [0xD8]=l [0xD9]=period [0xDA]=semicolon [0xDB]=grave [0xDC]=0
  [0xDD]=y
)

key_for_byte() {
  local byte=$(( 16#$1 ))
  if [ "$byte" -ge 166 ]; then
    echo "${kana_keys[$byte]}"
  elif [ "$byte" -ge 65 ]; then
    printf "\\x$(printf %x $(( byte + 32 )))\n"   # the lower-case letter
  else
    printf "\\x$1\n"                              # the digit
  fi
}

# hit: types the falling character and waits for the hit.
hit() {
  local hits byte
  hits="$(log_count 'judged hit')"
  byte="$(grep -E '^.*character [0-9A-F]{2} ' "$GAME_LOG" | tail -n 1 | sed -E 's/.*character ([0-9A-F]{2}) .*/\1/')"
  xdotool key "$(key_for_byte "$byte")"
  wait_log 'judged hit' $(( hits + 1 ))
}

# miss N: N keys that no course takes (Esc is a miss everywhere during a game).
miss() {
  local misses
  misses="$(log_count 'judged miss')"
  for i in $(seq 1 "$1"); do
    xdotool key Escape
  done
  wait_log 'judged miss' $(( misses + $1 ))
}
