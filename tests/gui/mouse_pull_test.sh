#!/bin/bash
# The mouse pull of a running relaxation in the real view window: a left
# press with Alt and Shift held over a ring in the plane z = 0 pulls the
# bead nearest the mouse ray towards the viewer (along +z under the default
# camera), and the ring follows it out of its plane; a plain drag while
# relaxing turns the view and leaves the ring in its plane.
source "$(dirname "$0")/gui_lib.sh"

gui_start
view=$(window_id view)
# The largest |z| of the beads in the `coords' listing.
largest_z() {
  sed -n 's/.*loc = ([-0-9.]*, [-0-9.]*, \([-0-9.]*\)).*/\1/p' coords.txt |
    awk '{ z = $1 < 0 ? -$1 : $1; if (z > m) m = z } END { printf "%.3f", m }'
}
press_and_hold() {
  xdotool mousemove --window "$view" $((W / 2)) $((H / 2))
  [ -n "$1" ] && xdotool keydown $1
  xdotool mousedown 1
  sleep 0.8
  xdotool mousemove --window "$view" $((W / 2 + 2)) $((H / 2))
  sleep 0.4
  xdotool mouseup 1
  [ -n "$1" ] && xdotool keyup $1
  sleep 0.2
}

read -r W H _ < <(window_geometry view)
gui_type "unknot 8 2"
gui_type "translate 2 0 0"
gui_type "go"
sleep 0.3
press_and_hold ""
gui_type "go 0"
read_back coords coords.txt
z=$(largest_z)
awk -v z="$z" 'BEGIN { exit !(z < 0.01) }' || fail "a plain drag moved the ring out of its plane: |z| $z"

gui_type "go"
sleep 0.3
press_and_hold "alt shift"
gui_type "go 0"
read_back coords coords.txt
z=$(largest_z)
awk -v z="$z" 'BEGIN { exit !(z > 1) }' || fail "the pull left the ring in its plane: |z| $z"

gui_finish
echo "passed"
