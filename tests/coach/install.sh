#!/usr/bin/env bash
# The coach's install: `cmake --install` puts kestrava-coach beside the game's
# launcher (which the coach starts the game with), and its desktop entry,
# AppStream component and manual page in place, each clean under its checker.
# Usage: install.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/kestrava-coach bin/kestrava-launcher share/applications/org.kestrava.Coach.desktop \
         share/metainfo/org.kestrava.coach.metainfo.xml share/man/man6/kestrava-coach.6; do
  [ -e "$prefix/$f" ] || e2e_fail "not installed: $f"
done
entry="$prefix/share/applications/org.kestrava.Coach.desktop"
report="$(desktop-file-validate "$entry" 2>&1)"
[ -z "$report" ] || e2e_fail "desktop-file-validate: $report"
grep -q '^Name=Kestrava コーチ$' "$entry" || e2e_fail "the desktop entry is not named Kestrava コーチ"
grep -q '^Exec=kestrava-coach$' "$entry" || e2e_fail "the desktop entry does not start the coach"
# Docks tie the window to its entry by the class Qt gives it: the program's name.
grep -qx 'StartupWMClass=kestrava-coach' "$entry" || e2e_fail "the desktop entry names no window class"
appstreamcli validate --no-net "$prefix/share/metainfo/org.kestrava.coach.metainfo.xml" >"$work/as.txt" 2>&1 \
  || e2e_fail "appstreamcli validate: $(cat "$work/as.txt")"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/kestrava-coach.6" 2>&1 >/dev/null)" || true
[ -z "$warnings" ] || e2e_fail "man --warnings kestrava-coach.6: $warnings"
echo "PASS: the coach, its desktop entry, AppStream component and manual page installed and valid"
