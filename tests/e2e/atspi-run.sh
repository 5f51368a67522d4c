#!/usr/bin/env bash
# Runs a test program on Qt's X11 platform with a private display and a live
# accessibility bus, so that Qt's accessibility is switched on as under a
# screen reader. Usage: atspi-run.sh program [args...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/atspi-session.sh"
on_private_bus "${BASH_SOURCE[0]}" "$@"
trap stop_display EXIT
start_display 1024x768x24
start_accessibility_bus
QT_QPA_PLATFORM=xcb "$@"
