#!/usr/bin/env bash
# The launcher's command line, case by case: what it prints, where, and its
# exit status. None of these cases may make a folder or write a sound: the
# player's home stays empty.
# Usage: launcher.sh LAUNCHER VERSION
set -euo pipefail
launcher="$(realpath "$1")"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# case NAME STATUS STREAM PATTERN DISPLAY ARGS...: runs the launcher with
# DISPLAY set to DISPLAY (empty: no display at all) in an empty home and
# checks the status, that PATTERN (an extended regular expression) matches
# what came on STREAM (out or err), and that the other stream stayed empty.
case_() {
  local name="$1" status="$2" stream="$3" pattern="$4" display="$5"
  shift 5
  local home="$work/$name"
  mkdir -p "$home"
  local got=0
  (cd "$home" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME HOME="$home" DISPLAY="$display" \
     "$launcher" "$@" >"$work/$name.out" 2>"$work/$name.err") || got=$?
  local wanted other
  if [ "$stream" = out ]; then wanted="$work/$name.out"; other="$work/$name.err"
  else wanted="$work/$name.err"; other="$work/$name.out"; fi
  local problem=""
  [ "$got" -eq "$status" ] || problem+=" status $got, not $status;"
  grep -Eq -- "$pattern" "$wanted" || problem+=" $stream does not match /$pattern/;"
  [ ! -s "$other" ] || problem+=" unexpected output on the other stream;"
  [ -z "$(ls -A "$home")" ] || problem+=" wrote into the home: $(cd "$home" && find . -mindepth 1 | tr '\n' ' ');"
  if [ -n "$problem" ]; then
    echo "FAIL $name:$problem" >&2
    sed 's/^/  out: /' "$work/$name.out" >&2
    sed 's/^/  err: /' "$work/$name.err" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

usage='^Usage: kestrava-launcher \[FOLDER\]$'
#     name              status stream pattern                                          display args
case_ help-short        0 out "$usage"                                                  :99     -h
case_ help-long         0 out "$usage"                                                  :99     --help
case_ help-no-display   0 out "$usage"                                                  ""      --help
case_ help-after-folder 0 out "$usage"                                                  :99     games --help
case_ version           0 out "^kestrava-launcher ${version//./\\.}\$"                  :99     --version
case_ unknown-long      2 err "unknown option --fullscreen"                             :99     --fullscreen
case_ unknown-short     2 err "unknown option -x"                                       :99     -x
case_ unknown-usage     2 err "$usage"                                                  :99     --nosound
case_ two-folders       2 err "only one folder"                                         :99     one two
case_ no-display        1 err "^kestrava-launcher: no display .*DISPLAY.*WAYLAND_DISPLAY" ""
case_ no-display-folder 1 err "^kestrava-launcher: no display"                          ""      games
case_ dash-dash-folder  1 err "^kestrava-launcher: no display"                          ""      -- -games

# The no-display message is one line.
[ "$(wc -l <"$work/no-display.err")" -eq 1 ] || { echo "FAIL no-display: more than one line" >&2; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || { echo "FAIL: $failures launcher cases" >&2; exit 1; }
echo "PASS: every launcher case"
