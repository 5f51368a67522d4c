#!/usr/bin/env bash
# Runs a test program on a private Xvfb display with Qt's X11 platform.
# Usage: run-on-xvfb.sh program [args...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../e2e/xvfb-session.sh"
trap stop_display EXIT
start_display 1024x768x24
QT_QPA_PLATFORM=xcb "$@"
