#!/bin/bash
# The view window draws the link where the camera puts it: a ring in the
# plane z = 0 seen face-on from the default camera is a circle around the
# centre of the window; turned a quarter about the screen's vertical axis
# it is seen edge-on, a line through the centre.  The background colour
# fills the rest.
source "$(dirname "$0")/gui_lib.sh"

gui_start
# The ring's radius 8.25 shown at scale 1/4: 2.0625 in the plane of the
# origin, which the 60-degree camera at distance 8 shows with a half-height
# of 8 tan 30.
gui_type "unknot"
gui_type "scale = 0.25"
gui_type "background = #203040"
read -r w h _ _ < <(window_geometry view)
cx=$((w / 2)) cy=$((h / 2))
rx=$(awk -v w="$w" 'BEGIN {printf "%d\n", w / 2 + (w / 2) * 2.0625 / (8 * sin(atan2(1, 1) * 4 / 6) / cos(atan2(1, 1) * 4 / 6)) + 0.5}')

# Pixels of a 5 by 5 box around (x, y) that are not the background.
link_pixels() {
  convert view.png -crop "5x5+$(($1 - 2))+$(($2 - 2))" +repage box.png
  echo $((25 - $(count_colour box.png "rgb(32,48,64)")))
}
face_on() {
  gui_shot view view.png || return 1
  [ "$(link_pixels "$rx" "$cy")" -ge 10 ] && [ "$(link_pixels "$cx" "$cy")" = 0 ] &&
    [ "$(link_pixels "$((w - rx))" "$cy")" -ge 10 ] && [ "$(link_pixels 10 10)" = 0 ]
}
gui_wait_for 20 face_on || fail "the ring is not drawn face-on around the centre (box at $rx,$cy: $(link_pixels "$rx" "$cy"), centre: $(link_pixels "$cx" "$cy"))"

gui_type "rotate j 90"
edge_on() {
  gui_shot view view.png || return 1
  [ "$(link_pixels "$cx" "$cy")" -ge 10 ] && [ "$(link_pixels "$rx" "$cy")" = 0 ]
}
gui_wait_for 20 edge_on || fail "the turned ring is not seen edge-on (centre: $(link_pixels "$cx" "$cy"))"
gui_finish
echo "passed"
