#!/bin/bash
# An unlit cube placed as scenery is seen at the view centre in its colour;
# `scenery translate` moves it away, `scenery off` hides it, `scenery
# dscale` shrinks it and `scenery colour` with `set colour` recolours it.
source "$(dirname "$0")/gui_lib.sh"

# A cube of side 6 around the origin, unlit polygons, white.
{
  echo "# box"; echo 8
  for z in -3 3; do echo "-3 -3 $z"; echo "3 -3 $z"; echo "3 3 $z"; echo "-3 3 $z"; done
  printf 'g 4 5 6 7\ng 0 3 2 1\ng 1 2 6 5\ng 0 4 7 3\ng 3 7 6 2\ng 0 1 5 4\n'
} >"$work/box.eobj"

# The colour at a point of the view given as fractions of its size.
pixel_at() {
  gui_shot view "$work/view.png" || return 1
  convert "$work/view.png" -format "%[fx:round(255*p{w*$1,h*$2}.r)],%[fx:round(255*p{w*$1,h*$2}.g)],%[fx:round(255*p{w*$1,h*$2}.b)]" info:
}
centre_is() {
  local got
  got=$(pixel_at 0.5 0.5) || return 1
  echo "$got" >"$work/centre.txt"
  [ "$got" = "$1" ]
}
# Whether the pixel at 0.5+dx of the width is the colour.
point_is() {
  local got
  got=$(pixel_at "$1" 0.5) || return 1
  echo "$got" >"$work/point.txt"
  [ "$got" = "$2" ]
}

gui_start
gui_type "delete all"
gui_type "scenery object box"
gui_type "scenery on"
wait_seconds 20 centre_is "255,255,255" || fail "no white cube at the view centre ($(cat "$work/centre.txt"))"
background=$(pixel_at 0.05 0.05)
gui_type "scenery translate 1000 0 0"
wait_seconds 20 centre_is "$background" || fail "the moved cube is still at the centre ($(cat "$work/centre.txt"))"
gui_type "scenery translate -1000 0 0"
wait_seconds 20 centre_is "255,255,255" || fail "the cube did not come back ($(cat "$work/centre.txt"))"
gui_type "scenery off"
wait_seconds 20 centre_is "$background" || fail "scenery off still shows the cube ($(cat "$work/centre.txt"))"
gui_type "scenery on"
wait_seconds 20 centre_is "255,255,255" || fail "scenery on did not show it again"
# The edge of the cube at full size, then gone at a tenth of it.
wide=""
for x in 0.30 0.35 0.40 0.45; do
  if point_is $x "255,255,255"; then wide=$x; break; fi
done
[ -n "$wide" ] || fail "the cube covers no point left of the centre"
gui_type "scenery dscale 0.1"
wait_seconds 20 point_is "$wide" "$background" || fail "dscale did not shrink the cube ($(cat "$work/point.txt"))"
centre_is "255,255,255" || fail "the shrunk cube left the centre"
gui_type "scenery colour 1 0 0"
gui_type "scenery set colour"
wait_seconds 20 centre_is "255,0,0" || fail "set colour did not recolour the cube ($(cat "$work/centre.txt"))"
gui_finish
echo "passed"
