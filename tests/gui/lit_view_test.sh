#!/bin/bash
# The start-up view lights the side of a tube that faces the eye: the light
# (0, 0, 1, 0) shines from the viewer's side, so a face-on knot shows its
# tube bright in its colour.  Moved behind the knot, the same light leaves
# the side that faces the eye dark.
source "$(dirname "$0")/gui_lib.sh"

# Per mille of the tube's pixels (neither the background nor the unused
# black of the window) whose brightest channel is above 120 of 255.
lit_per_mille() {
  local total background black bright
  total=$(identify -format "%[fx:w*h]" "$1")
  background=$(count_colour "$1" "rgb(68,68,68)")
  black=$(convert "$1" -fill white +opaque "rgb(0,0,0)" -fill black -opaque "rgb(0,0,0)" -negate \
    -format "%[fx:round(mean*w*h)]" info:)
  bright=$(convert "$1" -separate -evaluate-sequence max -threshold 47% -format "%[fx:round(mean*w*h)]" info:)
  echo $((1000 * bright / (total - background - black + 1)))
}
tube_is() {
  gui_shot view view.png || return 1
  local lit
  lit=$(lit_per_mille view.png)
  echo "$lit" >lit.txt
  case $1 in
    lit) [ "$lit" -ge 600 ] ;;
    dark) [ "$lit" -le 50 ] ;;
  esac
}

gui_start
gui_type "torus 2 3 91"
wait_seconds 20 tube_is lit || fail "the tube facing the light is not lit ($(cat lit.txt) per mille bright)"
gui_type "light position 0 0 -1 0"
wait_seconds 20 tube_is dark || fail "lit from behind, the side facing the eye is lit ($(cat lit.txt) per mille bright)"
gui_finish
echo "passed"
