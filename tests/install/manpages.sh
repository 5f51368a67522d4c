#!/usr/bin/env bash
# The manual pages format without a single warning from man, groff and its
# preprocessors, and each has the sections a player looks for.
# Usage: manpages.sh PAGE...
set -euo pipefail
failures=0
for page in "$@"; do
  # UTF-8, as on a desktop: the pages carry the menus' Japanese names.
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || true
  if [ -n "$warnings" ]; then
    echo "FAIL $page: $warnings" >&2
    failures=$((failures + 1))
  fi
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)"
  for section in NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS"; do
    grep -q "^$section\$" <<<"$text" || { echo "FAIL $page: no section $section" >&2; failures=$((failures + 1)); }
  done
  for word in XDG_DATA_HOME SHOOT.WAV CRASH.WAV HSA_LV1.DAT HST_LV3.DAT kestrava.game; do
    grep -qF "$word" <<<"$text" || { echo "FAIL $page: does not mention $word" >&2; failures=$((failures + 1)); }
  done
  echo "checked $page"
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS: the manual pages are clean"
