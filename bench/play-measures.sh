# Sourced by startup-compare.sh, after tests/e2e/xvfb-session.sh and
# game-session.sh: CPU in play of Kestrava, tuxtype's falling-letters game and
# the yardstick, and the peak memory of a whole scripted Kestrava session.

# cpu_ns PID: the CPU time all threads of PID have run, in nanoseconds.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f\n", ns}'
}

# cpu_watch PID SECONDS: the CPU time PID uses over the next SECONDS and
# the wall time that took, both in nanoseconds, on one line.
cpu_watch() {
  local before after start end
  start="$(date +%s%N)"
  before="$(cpu_ns "$1")"
  sleep "$2"
  after="$(cpu_ns "$1")"
  end="$(date +%s%N)"
  echo "$(( after - before )) $(( end - start ))"
}

# share_of: the CPU share, in per cent of one core, of the "cpu wall" lines
# read, taken together.
share_of() {
  awk '{c += $1; w += $2} END {printf "%.3f\n", 100 * c / w}'
}

end_pid() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# How long the CPU is watched in play, per level: inside a game that is left
# alone (45 ticks of 200 ms at 初級, of 30 ms at 上級), from a moment after it
# starts, when its first character is already falling, until well before the
# character lands and the end message is built; at 上級, in several games.
declare -A play_settle=([1]=1 [3]=0.15)
declare -A play_window=([1]=6 [3]=0.8)
declare -A play_games=([1]=1 [3]=4)

# cpu_kestrava EXE LEVEL: starts the game, picks the level by its menu, starts
# untouched games with Enter and prints their CPU share in play.
cpu_kestrava() {
  local work game
  work="$(mktemp -d)"
  start_game "$1" "$work"
  [ "$2" = 1 ] || choose_by_menu l c "set up course 1 level 3\$"
  for game in $(seq 1 "${play_games[$2]}"); do
    start_playing 1 "$2"
    sleep "${play_settle[$2]}"
    cpu_watch "$GAME_PID" "${play_window[$2]}" >>"$work/cpu"
    [ "$(log_count 'landed on tick')" -eq $(( game - 1 )) ] \
      || e2e_fail "the game ended before its CPU was measured"
    [ "$game" -eq "${play_games[$2]}" ] && break
    wait_log 'landed on tick' "$game" 30
    answer_dialog ゲーム終了 key Return
  done
  end_pid "$GAME_PID"
  GAME_PID=""
  share_of <"$work/cpu"
  rm -rf "$work"
}

# cpu_yardstick EXE LEVEL: the bare animation at the level's pace.
cpu_yardstick() {
  local pid
  "$1" "$2" >/dev/null 2>&1 &
  pid=$!
  [ -n "$(wait_window Yardstick)" ] || e2e_fail "the yardstick showed no window"
  sleep "${play_settle[$2]}"
  cpu_watch "$pid" "$(awk -v s="${play_window[$2]}" -v n="${play_games[$2]}" 'BEGIN {print s * n}')" \
    | share_of
  end_pid "$pid"
}

# cpu_tuxtype EXE: its falling-letters game (Fish Cascade), Easy, the first
# word list, reached with Enter on each menu; played untouched.
cpu_tuxtype() {
  local pid
  "$1" --window >/dev/null 2>&1 &
  pid=$!
  [ -n "$(wait_window 'Tux Typing.*')" ] || e2e_fail "tuxtype showed no window"
  sleep 2.5
  for menu in 1 2 3; do
    xdotool key Return
    sleep 1.2
  done
  sleep 1
  cpu_watch "$pid" "${play_window[1]}" | share_of
  end_pid "$pid"
}

# session_step NAME: called after each step of a session with GAME_PID
# running; bench/session-steps.sh prints the memory there. Does nothing here.
session_step() { :; }

# peak_session_kestrava EXE: a whole session: start-up, an untouched game and
# a game ended by misses in every course and level, a game that enters the
# ranking (its end message and the name box), the high-score view, the
# file-choice dialogs and the colour dialog. Prints the peak resident memory
# in kB.
peak_session_kestrava() {
  local work peak c l dialog id
  work="$(mktemp -d)"
  {
    printf 'HEAD1\r\nHEAD2\r\n'
    for i in 1 2 3 4 5 6 7 8 9 10; do printf 'Old%d\r\n20/01/%02d\r\n0\r\n' "$i" "$i"; done
  } >"$work/HSA_LV1.DAT"
  cp "$work/HSA_LV1.DAT" "$work/MINE.DAT"
  start_game "$1" "$work"
  session_step start-up

  start_playing 1 1
  hit
  miss 10
  answer_dialog ゲーム終了 key Return
  answer_dialog ハイスコアに登録する名前 key --delay 30 ctrl+a B e n c h Return
  wait_log 'game over score 1 misses 10' 1
  session_step "ranked game, name box"

  local courses=(a k t) levels=(a b c)
  for c in 1 2 3; do
    for l in 1 2 3; do
      choose_by_menu c "${courses[$((c - 1))]}" "set up course $c level "
      choose_by_menu l "${levels[$((l - 1))]}" "set up course $c level $l\$"
      start_playing "$c" "$l"
      if [ "$l" = 3 ]; then
        wait_log 'landed on tick 45' "$(( $(log_count 'landed on tick 45') + 1 ))" 30
      else
        miss 10
      fi
      answer_dialog ゲーム終了 key Return
      session_step "course $c level $l"
    done
  done

  # The high-score view, open for a moment and closed again.
  game_menu m h
  sleep 0.8
  focus_game
  xdotool key Escape
  sleep 0.3
  session_step "high-score view"

  # Both file choices: the high-score file and the landing sound.
  open_by_menu ファイルを開く f v h
  answer_dialog ファイルを開く key Return
  enter_file_name ハイスコアファイルの指定 "$work/MINE.DAT"
  session_step "high-score file dialog"
  open_by_menu ファイルを開く f v s
  answer_dialog ファイルを開く key Escape
  session_step "sound file dialog"

  # The colour dialog, with its first choice taken.
  dialog=""
  for attempt in 1 2 3 4 5; do
    game_menu m c
    for i in $(seq 1 30); do
      for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$id" != "$WID" ] && { dialog="$id"; break 2; }
      done
      sleep 0.1
    done
    [ -n "$dialog" ] && break
  done
  [ -n "$dialog" ] || e2e_fail "the colour dialog did not open"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key Return
  sleep 0.5
  session_step "colour dialog"

  peak="$(awk '/^VmHWM:/ {print $2}' /proc/"$GAME_PID"/status)"
  end_pid "$GAME_PID"
  GAME_PID=""
  rm -rf "$work"
  echo "$peak"
}
