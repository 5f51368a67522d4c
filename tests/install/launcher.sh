#!/usr/bin/env bash
# The launcher's command line, case by case: what it prints, where, and its
# exit status. None of these cases may make a folder or write a sound: the
# player's home stays empty.
# Usage: launcher.sh LAUNCHER VERSION
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/cli-case.sh"
cli_program="$(realpath "$1")"
version="$2"
work="$(mktemp -d)"
cli_work="$work"
trap 'rm -rf "$work"' EXIT

usage='^Usage: kestrava-launcher \[FOLDER\]$'
#        name              status stream pattern                                          display args
cli_case help-short        0 out "$usage"                                                  :99     -h
cli_case help-long         0 out "$usage"                                                  :99     --help
cli_case help-no-display   0 out "$usage"                                                  ""      --help
cli_case help-after-folder 0 out "$usage"                                                  :99     games --help
cli_case version           0 out "^kestrava-launcher ${version//./\\.}\$"                  :99     --version
cli_case unknown-long      2 err "unknown option --fullscreen"                             :99     --fullscreen
cli_case unknown-short     2 err "unknown option -x"                                       :99     -x
cli_case unknown-usage     2 err "$usage"                                                  :99     --nosound
cli_case two-folders       2 err "only one folder"                                         :99     one two
cli_case no-display        1 err "^kestrava-launcher: no display .*DISPLAY.*WAYLAND_DISPLAY" ""
cli_case no-display-folder 1 err "^kestrava-launcher: no display"                          ""      games
cli_case dash-dash-folder  1 err "^kestrava-launcher: no display"                          ""      -- -games

# The no-display message is one line.
[ "$(wc -l <"$work/no-display.err")" -eq 1 ] || { echo "FAIL no-display: more than one line" >&2; cli_failures=$((cli_failures + 1)); }

[ "$cli_failures" -eq 0 ] || { echo "FAIL: $cli_failures launcher cases" >&2; exit 1; }
echo "PASS: every launcher case"
