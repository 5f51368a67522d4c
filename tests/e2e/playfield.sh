#!/usr/bin/env bash
# What the player sees of a game: the play field, photographed again and
# again through the X server during one untouched fall. The character must
# show in its level's colour, always at one place at a time and whole, move
# down from grab to grab, and leave the field black once it has landed. The
# game log says nothing of this; only the screen does.
# Usage: playfield.sh path/to/kestrava
set -euo pipefail
exe="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xvfb-session.sh"
source "$here/game-session.sh"

work="$(mktemp -d)"
trap 'stop_game; stop_display; rm -rf "$work"' EXIT
start_display 1024x768x24
start_game "$exe" "$work"
window_geometry "$WID"
cx=$WX
cy=$(( WY + WH - 345 ))  # the client area is the bottom 345 rows, below the menu bar

# The play field, 3015 x 4455 twips at (2880, 360) of the client area.
field="201x297+$(( cx + 192 ))+$(( cy + 24 ))"
grab_field() { import -window root -crop "$field" +repage "$1"; }
# box FILE: the bounding box of the field's non-black pixels as W H X Y, 0 0 … when black.
box() { convert "$1" -format '%@' info: 2>/dev/null | tr 'x+' '  '; }

# 初級 with the CPU value at its maximum of 16: the character stays 144 ms of
# every 200 ms tick, so most grabs find it.
choose_by_menu l a 'set up course [0-9] level 1$'
slider="145x33+$(( cx + 24 ))+$(( cy + 288 ))"
import -window root -crop "$slider" +repage "$work/slider-before.png"
xdotool mousemove --sync $(( cx + 96 )) $(( cy + 304 )) click 1
xdotool key End
slider_moved() {
  import -window root -crop "$slider" +repage "$work/slider-after.png"
  images_differ "$work/slider-before.png" "$work/slider-after.png"
}
wait_until 30 slider_moved || e2e_fail "the CPU value slider did not move to its end"
xdotool mousemove --sync $(( cx + 4 )) $(( cy + 4 ))

grab_field "$work/before.png"
read -r w _ <<<"$(box "$work/before.png")"
[ "$w" -eq 0 ] || e2e_fail "the play field is not black before the game"

start_playing 1 1
# Grab until the character lands on tick 45, about 9 s on.
n=0
SECONDS=0
while [ "$(log_count 'landed on tick 45')" -eq 0 ]; do
  [ "$SECONDS" -lt 60 ] || e2e_fail "the character did not land within a minute"
  grab_field "$work/grab-$(printf %04d "$n").png"
  n=$(( n + 1 ))
  sleep 0.05
done
# The end message may cover the field; it is looked at once the box is closed.
answer_dialog ゲーム終了 key Return
grab_field "$work/landed.png"

# The first sighting is the whole glyph high up; every later one is the
# same glyph in the same columns, lower down, until the bottom edge cuts it
# off: two characters or a trail would be taller or wider.
seen=0
first_w="" first_h="" first_x="" first_y="" last_y=""
grabs=("$work"/grab-*.png)
i=0
while read -r w h x y; do
  grab="${grabs[i]}"
  i=$(( i + 1 ))
  [ "$w" -gt 0 ] || continue
  seen=$(( seen + 1 ))
  if [ -z "$first_w" ]; then
    first_w=$w first_h=$h first_x=$x first_y=$y last_y=$y
    continue
  fi
  if [ $(( y + h )) -lt 297 ]; then
    [ "$w" -eq "$first_w" ] && [ "$h" -eq "$first_h" ] && [ "$x" -eq "$first_x" ]
  else  # cut off by the bottom edge
    [ "$x" -ge "$first_x" ] && [ $(( x + w )) -le $(( first_x + first_w )) ] && [ "$h" -le "$first_h" ]
  fi || e2e_fail "$(basename "$grab"): ${w}x$h at ($x,$y) is not the one ${first_w}x$first_h glyph at x $first_x"
  [ "$y" -ge "$last_y" ] || e2e_fail "$(basename "$grab"): the character moved up, from y $last_y to $y"
  last_y=$y
done < <(convert "${grabs[@]}" -format '%@\n' info: 2>/dev/null | tr 'x+' '  ')
[ "$i" -eq "$n" ] || e2e_fail "ImageMagick measured $i of the $n grabs"
[ "$seen" -ge 5 ] || e2e_fail "the character showed in $seen of $n grabs of its fall"
[ "$first_y" -le 100 ] || e2e_fail "the character first showed at y $first_y, not in the field's top third"
[ $(( last_y - first_y )) -ge 150 ] || e2e_fail "the character moved only from y $first_y to $last_y"

# Only black and the level's green: no other colour, no blur that an erase in
# black would leave behind.
colours="$(convert "$work"/grab-*.png -unique-colors -depth 8 txt:- | grep -oE '#[0-9A-F]{6}' | sort -u | tr '\n' ' ')"
[ "$colours" = "#000000 #00FF00 " ] || e2e_fail "the field showed the colours $colours, not black and the level's green"

# Landed: the last place it showed was erased, and nothing came in its stead.
read -r w _ <<<"$(box "$work/landed.png")"
[ "$w" -eq 0 ] || e2e_fail "the play field is not black after the landing"
echo "PASS: the character showed in $seen of $n grabs, ${first_w}x$first_h, from y $first_y down to $last_y, and the field was black after it landed"
