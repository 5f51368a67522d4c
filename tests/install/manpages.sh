#!/usr/bin/env bash
# The manual pages format without a single warning from man, groff and its
# preprocessors, each has the sections a player looks for, and each points to
# the others in its SEE ALSO. The pages of the game and of its launcher also
# name the files the game keeps; those given after -- (the coach's) do not.
# Usage: manpages.sh PAGE... [-- PAGE...]
set -euo pipefail
failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }

game_pages=()
other_pages=()
while [ "$#" -gt 0 ] && [ "$1" != -- ]; do game_pages+=("$1"); shift; done
[ "$#" -eq 0 ] || { shift; other_pages=("$@"); }
all_pages=("${game_pages[@]}" "${other_pages[@]}")

for page in "${all_pages[@]}"; do
  # UTF-8, as on a desktop: the pages carry the menus' Japanese names.
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || true
  [ -z "$warnings" ] || fail "$page: $warnings"
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)"
  for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" "SEE ALSO"; do
    grep -q "^$section\$" <<<"$text" || fail "$page: no section $section"
  done
  # Every other page by its name and section, as .BR name (6) in the source.
  see_also="$(sed -n '/^\.SH SEE ALSO/,/^\.SH /p' "$page")"
  for other in "${all_pages[@]}"; do
    [ "$other" != "$page" ] || continue
    name="$(basename "$other" .6)"
    grep -qE "^\.BR ${name//-/\\\\-} \(6\),?\$" <<<"$see_also" || fail "$page: SEE ALSO does not name $name(6)"
  done
  echo "checked $page"
done

for page in "${game_pages[@]}"; do
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)"
  for word in XDG_DATA_HOME SHOOT.WAV CRASH.WAV HSA_LV1.DAT HST_LV3.DAT kestrava.game; do
    grep -qF "$word" <<<"$text" || fail "$page: does not mention $word"
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS: the manual pages are clean and point to each other"
