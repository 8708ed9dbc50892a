#!/bin/bash
# While the zoo loads with its labels on, each cell shows the name of its
# knot as a caption line in the readout colour: every quarter of a 2 x 2
# catalogue zoo holds text in `cole`, which no knot is drawn in, at the
# same place from its corner (`ipos` counts from the cell's corner).  After the
# pick the captions are gone.
source "$(dirname "$0")/gui_lib.sh"

gui_start
read -r width height _ <<<"$(window_geometry view)"
half_w=$((width / 2)) half_h=$((height / 2))
view=$(window_id view)

gui_type "3doptions cole #ff00ff"
# Above the Command Window, which may cover the bottom of the view.
gui_type "3doptions ipos 10 100"
gui_type "zoo 1 2"
captions_in_every_cell() {
  gui_shot view zoo.png || return 1
  local cell x y
  for cell in "0 0" "$half_w 0" "0 $half_h" "$half_w $half_h"; do
    read -r x y <<<"$cell"
    convert zoo.png -crop "${half_w}x${half_h}+$x+$y" +repage cell.png
    [ "$(count_colour cell.png "srgb(255,0,255)")" -gt 10 ] || return 1
  done
}
wait_seconds 30 captions_in_every_cell || fail "not every zoo cell shows its caption in cole"
sleep 1
xdotool mousemove --window "$view" $((width * 3 / 4)) $((height / 4)) click 1
sleep 1
gui_type "special ?"
gui_shot view picked.png
[ "$(count_colour picked.png "srgb(255,0,255)")" -eq 0 ] || fail "a caption stayed after the pick"
gui_finish
grep -q "Special mode is 0" QVput.log || fail "the pick did not restore the special set"
echo "passed"
