# Shared by the tests that read the game through AT-SPI: a session bus and an
# accessibility bus of their own, so no desktop's screen reader or registry
# is involved, on top of the display and game helpers.

here_atspi="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here_atspi/xvfb-session.sh"
source "$here_atspi/game-session.sh"

# on_private_bus SCRIPT ARGS...: run first thing; re-runs SCRIPT on a session
# bus of its own unless it already is on one, and exits with its status. The
# accessibility bus puts its socket in the runtime folder (or ~/.cache when
# there is none), so each run gets a runtime folder of its own too: tests side
# by side would otherwise take each other's bus.
on_private_bus() {
  [ -z "${KESTRAVA_PRIVATE_BUS:-}" ] || return 0
  local runtime status=0
  runtime="$(mktemp -d)"
  KESTRAVA_PRIVATE_BUS=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- bash "$@" || status=$?
  rm -rf "$runtime"
  exit "$status"
}

# start_accessibility_bus: Qt joins the accessibility bus only if it is there
# when the program starts; asking for its address launches it.
start_accessibility_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || e2e_fail "the accessibility bus did not start"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
