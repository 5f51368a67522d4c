#!/usr/bin/env bash
# The game's command line: -h/--help and --version are answered on standard
# output with status 0 before anything needs a display, so they work without
# one, and write nothing. Any other argument is no option of the game's: it
# starts as usual, window and all.
# Usage: game-options.sh GAME VERSION
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/cli-case.sh"
source "$here/../e2e/xvfb-session.sh"
cli_program="$(realpath "$1")"
version="$2"
work="$(mktemp -d)"
cli_work="$work/cases"
mkdir "$cli_work"
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; stop_display; rm -rf "$work"' EXIT

# :99 names a display nobody serves: the answer must not wait for one.
usage='^Usage: kestrava$'
version_line="^kestrava ${version//./\\.}\$"
#        name                status stream pattern        display args
cli_case help-short          0 out "$usage"         ""      -h
cli_case help-long           0 out "$usage"         ""      --help
cli_case help-dead-display   0 out "$usage"         :99     --help
cli_case help-after-other    0 out "$usage"         ""      --fullscreen --help
cli_case version             0 out "$version_line"  ""      --version
cli_case version-dead-display 0 out "$version_line" :99     --version
cli_case first-question-wins 0 out "$version_line"  ""      --version --help
# Every line of the help is there, the options too.
grep -q -- '^  -h, --help ' "$cli_work/help-long.out" && grep -q -- '^      --version ' "$cli_work/help-long.out" \
  || { echo "FAIL help-long: the options are not listed" >&2; cli_failures=$((cli_failures + 1)); }
[ "$(wc -l <"$cli_work/version.out")" -eq 1 ] \
  || { echo "FAIL version: more than one line" >&2; cli_failures=$((cli_failures + 1)); }
[ "$cli_failures" -eq 0 ] || e2e_fail "$cli_failures command-line cases"

# An option the game does not have starts the game as before.
start_display 1024x768x24
mkdir "$work/folder"
(cd "$work/folder" && exec env QT_QPA_PLATFORM=xcb "$cli_program" --fullscreen -x) >"$work/game.log" 2>&1 &
game_pid=$!
[ -n "$(wait_window Kestrava)" ] || { cat "$work/game.log" >&2; e2e_fail "the game with an unknown option showed no window"; }
echo "PASS: the game answers -h, --help and --version without a display, and starts as usual otherwise"
