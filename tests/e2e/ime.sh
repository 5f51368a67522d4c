#!/usr/bin/env bash
# The game under a real Japanese input method (ibus with mozc, in hiragana
# input), against the same games without one: every key must be judged as
# without it. This part gives the player's session what it needs: a private
# Xvfb, a user mozc will run as (it refuses root), a private message bus and
# a clean environment; ime-session.sh plays the games inside it.
# Usage: ime.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"

for tool in dbus-run-session ibus-daemon ibus iconv; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/setup.sh installs it)"
done
[ -x /usr/lib/ibus-mozc/ibus-engine-mozc ] || e2e_fail "ibus-mozc is missing (scripts/setup.sh installs it)"

work="$(mktemp -d)"
trap 'stop_display; rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/bin" "$work/session"

# The player reads the game and the scripts from here, wherever the source
# and build trees are and whoever may read them.
cp "$exe" "$work/bin/kestrava"
cp "$here/ime-session.sh" "$here/xvfb-session.sh" "$work/bin/"
chmod -R a+rX "$work/bin"

as_player=()
if [ "$(id -u)" -eq 0 ]; then
  id nobody >/dev/null 2>&1 || e2e_fail "no user nobody to run the input method as"
  chown nobody: "$work/session"
  as_player=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi

start_display 1280x1024x24
"${as_player[@]}" env -i PATH="$PATH" LANG=C.UTF-8 DISPLAY="$DISPLAY" \
  dbus-run-session -- bash "$work/bin/ime-session.sh" "$work/bin/kestrava" "$work/session"
