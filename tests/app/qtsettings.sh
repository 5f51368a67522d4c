#!/usr/bin/env bash
# The game's own choices for Qt (QT_XCB_NO_MITSHM=1, QT_ENABLE_REGEXP_JIT=0)
# hold only where the player chose nothing: a value the player set, an empty
# one included, is what the running game still has. Read inside the real game
# on a real X display by a preloaded probe (envprobe.cpp).
# Usage: qtsettings.sh GAME PROBE_LIBRARY
set -euo pipefail
exe="$(realpath "$1")"
probe="$(realpath "$2")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"

work="$(mktemp -d)"
game_pid=""
trap '[ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null; stop_display; rm -rf "$work"' EXIT
start_display 1024x768x24
names=QT_XCB_NO_MITSHM,QT_ENABLE_REGEXP_JIT
failures=0

# check NAME EXPECTED ENV...: starts the game with the environment changed by
# ENV (arguments of env(1)), ends it once its window is up, and compares what
# the game's environment held with EXPECTED (one NAME=VALUE or NAME unset a
# line, in the order of $names).
check() {
  local name="$1" expected="$2"
  shift 2
  local out="$work/$name.env"
  mkdir -p "$work/$name"
  (cd "$work/$name" && exec env -u QT_XCB_NO_MITSHM -u QT_ENABLE_REGEXP_JIT "$@" \
     QT_QPA_PLATFORM=xcb LD_PRELOAD="$probe" KESTRAVA_ENV_PROBE_OUT="$out" KESTRAVA_ENV_PROBE_NAMES="$names" \
     "$exe") >"$work/$name.log" 2>&1 &
  game_pid=$!
  if [ -z "$(wait_window Kestrava)" ]; then
    cat "$work/$name.log" >&2
    e2e_fail "$name: the game showed no window"
  fi
  kill -TERM "$game_pid"
  wait "$game_pid" || true
  game_pid=""
  local got
  got="$(cat "$out")"
  if [ "$got" = "$expected" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: the game had" >&2
    sed 's/^/  /' <<<"$got" >&2
    echo "  where it should have" >&2
    sed 's/^/  /' <<<"$expected" >&2
    failures=$((failures + 1))
  fi
}

# The game's own choices where the player made none.
check defaults $'QT_XCB_NO_MITSHM=1\nQT_ENABLE_REGEXP_JIT=0'
# The player's values, the game's opposites, stay.
check players-values $'QT_XCB_NO_MITSHM=0\nQT_ENABLE_REGEXP_JIT=1' QT_XCB_NO_MITSHM=0 QT_ENABLE_REGEXP_JIT=1
# Set but empty is set: the player's choice too.
check players-empty-values $'QT_XCB_NO_MITSHM=\nQT_ENABLE_REGEXP_JIT=' QT_XCB_NO_MITSHM= QT_ENABLE_REGEXP_JIT=
# One set, the other not: each is decided on its own.
check one-of-two $'QT_XCB_NO_MITSHM=1\nQT_ENABLE_REGEXP_JIT=2' QT_ENABLE_REGEXP_JIT=2

[ "$failures" -eq 0 ] || e2e_fail "$failures cases: the game changed what the player set"
echo "PASS: the game's Qt settings give way to the player's"
