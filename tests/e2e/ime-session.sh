#!/usr/bin/env bash
# The player's session of ime.sh, on its own message bus and display: an
# alphabet game and a katakana game, typed by key position on a US layout,
# are played once without any input method and once with ibus and mozc
# switched into hiragana input, QT_IM_MODULE=ibus as a desktop sets it. In
# both runs every key must be judged exactly once, in the order typed, with
# the code the key gives without an input method, and at once. The name typed
# into the ranking box after each game shows that the input method was there
# and converting: it reaches the file as "kana" without it and as かな with it.
# Usage: ime-session.sh path/to/kestrava DIR (DIR: an empty folder of the player's)
set -euo pipefail
exe="$1"
session="$2"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb-session.sh"

game_pid=""
ime_pid=""
trap 'end_game; stop_ime' EXIT

# A home, settings and caches of the session's own.
export HOME="$session/home" XDG_CONFIG_HOME="$session/config" XDG_CACHE_HOME="$session/cache"
export XDG_DATA_HOME="$session/data" XDG_RUNTIME_DIR="$session/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Bounds, generous for a loaded machine: a key not judged within LOST_S is
# lost; one judged later than DELAY_MS after it was sent is late.
LOST_S=5
DELAY_MS=2000
HITS=64  # beats the lowest default ranking (60), so the name box comes up

# --- the input method -------------------------------------------------------

start_ime() {
  # Mozc starts in direct input unless told to start in hiragana.
  mkdir -p "$XDG_CONFIG_HOME/mozc"
  cat >"$XDG_CONFIG_HOME/mozc/ibus_config.textproto" <<'EOF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
EOF
  # Its own session, so that the engine and the converter it starts can be
  # found and ended with it.
  GSETTINGS_BACKEND=memory setsid ibus-daemon --panel=disable --emoji-extension=disable \
    --config=disable >"$session/ibus.log" 2>&1 &
  ime_pid=$!
  for _ in $(seq 1 100); do
    ibus engine mozc-jp >/dev/null 2>&1 || true
    [ "$(ibus engine 2>/dev/null || true)" = "mozc-jp" ] && return 0
    kill -0 "$ime_pid" 2>/dev/null || break
    sleep 0.2
  done
  cat "$session/ibus.log" >&2
  e2e_fail "ibus did not start with the mozc engine"
}

# stop_ime: ends everything in the input method's session, the daemon last
# so that it can reap the engine it started.
stop_ime() {
  [ -n "$ime_pid" ] || return 0
  local members
  for _ in $(seq 1 50); do
    members="$(ps -eo pid=,sid=,stat= | awk -v sid="$ime_pid" '$2 == sid && $3 !~ /^Z/ && $1 != sid {print $1}')"
    [ -n "$members" ] || break
    # shellcheck disable=SC2086
    kill $members 2>/dev/null || true
    sleep 0.1
  done
  kill "$ime_pid" 2>/dev/null || true
  wait "$ime_pid" 2>/dev/null || true
  ime_pid=""
}

# --- following the game ------------------------------------------------------

# next_event PATTERN SECONDS: reads the game's log until a line of the game
# matching PATTERN (an extended regex on the text after "kestrava.game: ");
# sets EVENT. Set-ups and sound switches are passed over; any other line of
# the game first is an error, as is none in time.
next_event() {
  local deadline=$(( ${EPOCHREALTIME/./} + $2 * 1000000 )) line left
  while :; do
    left=$(( (deadline - ${EPOCHREALTIME/./}) / 1000 ))
    [ "$left" -gt 0 ] || return 1
    if ! IFS= read -r -t "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))" -u "${GAME_LOG[0]}" line; then
      return 1
    fi
    case "$line" in
      "kestrava.game: set up "* | "kestrava.game: sound "*) continue ;;
      "kestrava.game: "*) EVENT="${line#kestrava.game: }" ;;
      *) continue ;;
    esac
    [[ "$EVENT" =~ $1 ]] && return 0
    e2e_fail "$RUN: expected a line like '$1', the game logged '$EVENT'"
  done
}

# The key of each course character on a US layout, as xdotool names it: the
# letters as they are; the kana where the JIS kana layout has them, with ﾛ on
# the grave key and ｰ on Shift+minus, where a US board puts them.
declare -A KANA_KEY=(
  [A6]=shift+0 [A7]=shift+3 [A8]=shift+e [A9]=shift+4 [AA]=shift+5 [AB]=shift+6
  [AC]=shift+7 [AD]=shift+8 [AE]=shift+9 [AF]=shift+z [B0]=shift+minus
  [B1]=3 [B2]=e [B3]=4 [B4]=5 [B5]=6 [B6]=t [B7]=g [B8]=h [B9]=apostrophe [BA]=b
  [BB]=x [BC]=d [BD]=r [BE]=p [BF]=c [C0]=q [C1]=a [C2]=z [C3]=w [C4]=s [C5]=u
  [C6]=i [C7]=1 [C8]=comma [C9]=k [CA]=f [CB]=v [CC]=2 [CD]=equal [CE]=minus
  [CF]=j [D0]=n [D1]=backslash [D2]=slash [D3]=m [D4]=7 [D5]=8 [D6]=9 [D7]=o
  [D8]=l [D9]=period [DA]=semicolon [DB]=grave [DC]=0 [DD]=y
)

# key_for COURSE HEX STEP: sets KEY (what xdotool presses) and CODE (what the
# game must judge) for the course character with that Shift-JIS byte. The
# alphabet takes every other letter with Shift: both fold to the capital.
key_for() {
  CODE=$(( 16#$2 ))
  if [ "$1" = 1 ]; then
    KEY="$(printf '%b' "\\x$2" | tr '[:upper:]' '[:lower:]')"
    if [ $(( $3 % 2 )) -eq 1 ]; then KEY="shift+$KEY"; fi
  else
    KEY="${KANA_KEY[$2]:-}"
    [ -n "$KEY" ] || e2e_fail "$RUN: no key known for the kana byte $2"
  fi
}

# other_than COURSE HEX: the byte of another character of the course, for a miss.
other_than() {
  local code=$(( 16#$2 ))
  if [ "$1" = 1 ]; then
    printf '%02X' $(( code == 90 ? 65 : code + 1 ))
  else
    printf '%02X' $(( code == 0xDD ? 0xA6 : code + 1 ))
  fi
}

# send KEY CODE VERDICT: presses the key and waits for its judgement, which
# must be the next key the game judges and come in time.
send() {
  local sent=${EPOCHREALTIME/./}
  xdotool key "$1"
  next_event '^key ' "$LOST_S" || e2e_fail "$RUN: the key $1 was lost: not judged within ${LOST_S}s"
  local took=$(( (${EPOCHREALTIME/./} - sent) / 1000 ))
  [ "$EVENT" = "key $2 judged $3" ] ||
    e2e_fail "$RUN: the key $1 should be judged 'key $2 judged $3', the game logged '$EVENT'"
  [ "$took" -le "$DELAY_MS" ] || e2e_fail "$RUN: the key $1 was judged only after ${took}ms"
  LATENCIES+=("$took")
  KEYS_SENT=$(( KEYS_SENT + 1 ))
}

# falling_byte: the Shift-JIS byte, in hex, of the character just logged.
falling_byte() {
  local rest="${EVENT#character }"
  echo "${rest%% *}"
}

# play_game COURSE: starts a game with Enter and plays it: HITS characters
# typed right, with a space bar (ignored) and a wrong key (a miss) between
# some of them, then wrong keys up to the tenth miss, which ends it with a
# message.
play_game() {
  local course=$1 step hex misses=0 attempt
  for attempt in 1 2 3; do
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
    xdotool key Return
    next_event '^game started ' 5 && break
    [ "$attempt" -lt 3 ] || e2e_fail "$RUN: Enter did not start a game"
  done
  [[ "$EVENT" =~ ^"game started course $course level 1 " ]] || e2e_fail "$RUN: started '$EVENT', not course $course"
  next_event '^character ' 5 || e2e_fail "$RUN: no character fell"
  hex="$(falling_byte)"
  for step in $(seq 1 "$HITS"); do
    if [ $(( step % 16 )) -eq 5 ]; then
      # The alphabet course folds the space bar to 0, a miss; the others ignore it.
      if [ "$course" = 1 ]; then
        send space 0 miss
        misses=$(( misses + 1 ))
      else
        send space 0 ignored
      fi
    fi
    if [ $(( step % 16 )) -eq 0 ]; then
      key_for "$course" "$(other_than "$course" "$hex")" "$step"
      send "$KEY" "$CODE" miss
      misses=$(( misses + 1 ))
    fi
    key_for "$course" "$hex" "$step"
    TYPED[CODE]=1
    send "$KEY" "$CODE" hit
    # A hit brings the next character at once.
    next_event '^character ' 2 || e2e_fail "$RUN: no new character right after the hit of $KEY"
    hex="$(falling_byte)"
  done
  while [ "$misses" -lt 10 ]; do
    key_for "$course" "$(other_than "$course" "$hex")" 0
    send "$KEY" "$CODE" miss
    misses=$(( misses + 1 ))
  done
  # The game's end is logged once its message has been read.
  answer_box "ゲーム終了" 1
  next_event '^game over ' 5 || e2e_fail "$RUN: the game did not end after its message"
  [ "$EVENT" = "game over score $HITS misses 10" ] || e2e_fail "$RUN: ended '$EVENT'"
}

# answer_box TITLE ENTERS KEYS...: waits for the dialog with that title,
# types the keys into it, then Enter as often as told, and waits for it to
# close. (An input method in kana mode takes one Enter to confirm what it holds.)
answer_box() {
  local title=$1 enters=$2 box
  shift 2
  box="$(wait_window "$title")"
  [ -n "$box" ] || e2e_fail "$RUN: no dialog '$title' appeared"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  # A box takes no keys in its first moments on screen.
  sleep 0.5
  [ "$#" -gt 0 ] && xdotool key --delay 50 "$@"
  for _ in $(seq 1 "$enters"); do
    xdotool key Return
    sleep 0.3
  done
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  e2e_fail "$RUN: the dialog '$title' did not close after $enters Enter"
}

# expect_ranking FILE COURSE NAME: the file holds the default ranking of the
# course at 初級 as read (scores without their blank) with the game's entry,
# under NAME and today's date, last (its new score with one).
expect_ranking() {
  local file=$1 course=$2 name=$3 s day
  for _ in $(seq 1 50); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  [ -s "$file" ] || e2e_fail "$RUN: $file was not written"
  for day in "$RUN_DAY" "$(date +%y/%m/%d)"; do
    {
      printf '%s\r\n初級\r\n' "$course"
      for s in 150 140 130 120 110 100 90 80 70; do printf '*****\r\n53/01/06\r\n%d\r\n' "$s"; done
      printf '%s\r\n%s\r\n %d\r\n' "$name" "$day" "$HITS"
    } | iconv -f UTF-8 -t SHIFT_JIS >"$session/expected.DAT"
    cmp -s "$session/expected.DAT" "$file" && return 0
  done
  e2e_fail "$RUN: $file is not the ranking with '$name' entered: $(iconv -f SHIFT_JIS -t UTF-8 "$file" | tr '\r\n' ' ')"
}

# choose_katakana: the course menu by its access keys, until the course label
# shows another course.
choose_katakana() {
  window_geometry "$WID"
  local region="121x33+$(( WX + 464 ))+$(( WY + WH - 345 + 224 ))"
  import -window root -crop "$region" +repage "$session/course-before.png"
  for _ in 1 2 3 4 5; do
    menu_keys "$WID" c k
    for _ in $(seq 1 10); do
      import -window root -crop "$region" +repage "$session/course-after.png"
      images_differ "$session/course-before.png" "$session/course-after.png" && return 0
      sleep 0.2
    done
  done
  e2e_fail "$RUN: the course menu did not switch to カタカナ"
}

end_game() {
  [ -n "$game_pid" ] || return 0
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# run_games LABEL NAME ENTERS: one run of the program, an alphabet game and a
# katakana game, each entered into its ranking as "kana" typed and ENTERS
# times Enter; NAME is what the file must then hold. The environment decides
# whether an input method is there.
run_games() {
  RUN=$1
  local expected_name=$2 enters=$3 dir="$session/$1" sorted
  mkdir -p "$dir"
  LATENCIES=()
  KEYS_SENT=0
  TYPED=()
  RUN_DAY="$(date +%y/%m/%d)"
  # The log is there before it is followed: tail falls back to polling once a
  # second for a file that is missing when it starts.
  : >"$dir/game.log"
  (cd "$dir" && exec env QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="kestrava.game.debug=true" \
    "$exe" >>"$dir/game.log" 2>&1) &
  game_pid=$!
  coproc GAME_LOG { exec tail -n +1 -f --pid="$game_pid" "$dir/game.log"; }
  WID="$(wait_window Kestrava)"
  [ -n "$WID" ] || e2e_fail "$RUN: no window titled Kestrava appeared"
  xdotool mousemove --sync 10 10

  play_game 1
  answer_box "ハイスコアに登録する名前" "$enters" k a n a
  expect_ranking "$dir/HSA_LV1.DAT" "アルファベット" "$expected_name"

  choose_katakana
  play_game 2
  answer_box "ハイスコアに登録する名前" "$enters" k a n a
  expect_ranking "$dir/HSK_LV1.DAT" "カタカナ" "$expected_name"

  kill -0 "$game_pid" 2>/dev/null || e2e_fail "$RUN: the game is gone"
  end_game
  wait "$GAME_LOG_PID" 2>/dev/null || true

  sorted="$(printf '%s\n' "${LATENCIES[@]}" | sort -n)"
  echo "$RUN: $KEYS_SENT keys judged as typed, ${#TYPED[@]} of the 26 letters and 56 kana hit; from key to judgement" \
    "median $(sed -n "$(( (KEYS_SENT + 1) / 2 ))p" <<<"$sorted") ms, slowest $(tail -n 1 <<<"$sorted") ms"
}

# The kana keys above are places on a US board.
[ "$(xprop -root _XKB_RULES_NAMES 2>/dev/null | cut -d'"' -f6)" = "us" ] || e2e_fail "the X server's layout is not us"

run_games "without an input method" kana 1

start_ime
export QT_IM_MODULE=ibus
run_games "with ibus and mozc in hiragana" かな 2
echo "PASS: every key was judged the same without and with the input method"
