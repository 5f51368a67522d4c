#!/usr/bin/env bash
# The window on small screens at large scale factors, where it cannot fit:
# its frame keeps its top-left corner on the screen's free area, and the menu
# bar and all its titles are there to be reached (read through AT-SPI, where
# Qt says where it drew them). Where it fits, it is centred within that area.
# Usage: atspi-scaled.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/atspi-session.sh"
on_private_bus "${BASH_SOURCE[0]}" "$@"

work="$(mktemp -d)"
trap 'stop_game; stop_display; rm -rf "$work"' EXIT

# screen, scale factor, the work area a panel leaves free (x,y,width,height;
# "-" for the whole screen). At scale 3 on 1280x1024 the window is 1803x1092,
# and was placed at -261,-33.
cases=(
  "1280x1024 3 -"
  "800x600 2 -"
  "1280x1024 3 0,36,1280,988"
  "1280x1024 1 0,36,1280,988"
)
for setup in "${cases[@]}"; do
  read -r screen scale area <<<"$setup"
  width="${screen%x*}"
  height="${screen#*x}"
  [ "$area" != - ] || area="0,0,$width,$height"
  IFS=, read -r ax ay aw ah <<<"$area"
  start_display "${screen}x24"
  # What a panel's window manager announces; Qt takes it as the available area.
  xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "$area"
  start_accessibility_bus
  QT_SCALE_FACTOR="$scale" start_game "$exe" "$work"
  window_geometry "$WID"
  # Centred within the area where it fits, else at the area's edge.
  x=$(( WW > aw ? ax : ax + (aw - WW) / 2 ))
  y=$(( WH > ah ? ay : ay + (ah - WH) / 2 ))
  echo "scale $scale on $screen, free $area: window at $WX,$WY size ${WW}x$WH"
  [ "$WX" -eq "$x" ] && [ "$WY" -eq "$y" ] || e2e_fail "the window is at $WX,$WY, not at $x,$y"
  timeout 60 /usr/bin/python3 "$here/atspi.py" menus "$width" "$height" "$WW"
  stop_game
  stop_display
done
echo "PASS: on small screens at scale 3 and 2, and below a panel, the window is placed within the free area and its menus are on screen"
