#!/bin/bash
# The tangle solver's picture equation: each quadrant's link (and the ring
# of its ball) stays inside its quarter of the view however large the
# setting `scale' makes it, and `scale' changes the picture's size.
source "$(dirname "$0")/gui_lib.sh"
export QUORVANE_HOME=$(dirname "$program")/../share/quorvane
[ -x "$QUORVANE_HOME/resource/Linuxi/QV-cons-Nexalon" ] || [ -x "$QUORVANE_HOME/resource/Linux/QV-cons-Nexalon" ] ||
  { echo "no constructor programs: skipped"; exit 77; }

# Pixels of the image (or of a crop "WxH+X+Y" of it) that are not the
# background.
drawn_pixels() {
  convert "$1" ${2:+-crop "$2"} -fuzz 15% -fill black -opaque "rgb(68,68,68)" -fill white +opaque black \
    -format "%[fx:round(mean * w * h)]" info:
}
gui_start
gui_type "tsolver 1 1 3 1"
sleep 4
gui_shot view default.png
gui_type "scale = 1"
sleep 1
gui_shot view large.png
gui_type "scale = 0.2"
sleep 1
gui_shot view small.png
gui_finish
read -r vw vh < <(identify -format "%w %h" default.png)
# The solver's title and annotations are centred across the middle; at
# scale 0.2 no link reaches it, so that picture's middle column holds the
# texts alone.
middle=3x${vh}+$((vw / 2 - 2))+0
texts=$(drawn_pixels small.png "$middle")
for shot in default large; do
  [ "$(drawn_pixels $shot.png 3x${vh}+0+0)" = 0 ] || fail "$shot: the picture runs out at the left edge"
  [ "$(drawn_pixels $shot.png "$middle")" = "$texts" ] || fail "$shot: a left quadrant runs into the right one"
done
d=$(drawn_pixels default.png) l=$(drawn_pixels large.png) s=$(drawn_pixels small.png)
[ "$l" -gt "$d" ] && [ "$s" -lt "$d" ] || fail "scale did not change the picture: $s, $d, $l pixels"
echo "passed"
