#!/bin/bash
# Stereo on a display without stereo buffers (Mesa under Xvfb has none):
# - anaglyph: a ring tilted in depth shows red-only fringes (seen by the
#   left eye alone) and cyan-only fringes (the right eye alone); face-on in
#   the screen plane both eyes see it in the same place, and `anaglyph off'
#   draws it once, in colour, without fringes;
# - -stereo says once that the display has no quad-buffered stereo and
#   opens a normal window;
# - -sstereo draws one eye in each half of the view window.
source "$(dirname "$0")/gui_lib.sh"

# Pixels of the image that are bright in red only, or in green and blue only.
red_only() { convert "$1" -fx "r>0.24&&g<0.05&&b<0.05" -format "%[fx:round(mean*w*h)]" info:; }
cyan_only() { convert "$1" -fx "r<0.05&&g>0.24&&b>0.24" -format "%[fx:round(mean*w*h)]" info:; }

ring() {
  gui_type "unknot"
  gui_type "scale = 0.25"
  gui_type "background = 0"
}

# Waits until a shot of the view shows fringes of both colours at least
# (or, with "none", at most) the given number of pixels.
fringes() {
  gui_shot view view.png || return 1
  red=$(red_only view.png) cyan=$(cyan_only view.png)
  echo "$red red-only, $cyan cyan-only" >fringes.txt
  case $1 in
    none) [ "$red" -le "$2" ] && [ "$cyan" -le "$2" ] ;;
    *) [ "$red" -ge "$2" ] && [ "$cyan" -ge "$2" ] ;;
  esac
}

gui_start
ring
gui_type "anaglyph on"
wait_seconds 30 fringes none 20 || fail "the face-on ring in the screen plane has fringes ($(cat fringes.txt))"
gui_type "rotate i 60"
wait_seconds 30 fringes both 200 || fail "the tilted ring has no red and cyan fringes ($(cat fringes.txt))"
gui_type "anaglyph off"
wait_seconds 30 fringes none 0 || fail "fringes remain after anaglyph off ($(cat fringes.txt))"
gui_finish

gui_start -stereo
ring
gui_type "if stereo then \"echo stereo is on\" else \"echo stereo is off\""
gui_finish
grep -q "stereo is off" QVput.log || fail "-stereo stayed on in a window without stereo"
[ "$(grep -c "no quad-buffered stereo" stdout.txt)" = 1 ] || fail "-stereo did not say once that it is ignored"

gui_start -sstereo
ring
gui_type "rotate i 60"
read -r w h _ _ < <(window_geometry view)
half=$((w / 2))
# The ring is centred in each half, each half seen by its own eye.
centred_in_halves() {
  gui_shot view view.png || return 1
  convert view.png -crop "${half}x${h}+0+0" +repage left.png
  convert view.png -crop "${half}x${h}+${half}+0" +repage right.png
  for side in left right; do
    read -r bw _ bx _ < <(convert $side.png -fuzz 2% -trim -format "%w %h %X %Y" info: | tr -d +)
    echo "$side: ${bw} wide at $bx" >>halves.txt
    [ "$bw" -gt $((half / 2)) ] && [ "$bw" -lt "$half" ] || return 1
    centre=$((bx + bw / 2 - half / 2))
    [ "${centre#-}" -le 8 ] || return 1
  done
  differ=$(compare -metric AE left.png right.png null: 2>&1)
  echo "halves differ in $differ pixels" >>halves.txt
  [ "${differ%%.*}" -gt 100 ]
}
wait_seconds 30 centred_in_halves || fail "side by side does not show the ring once in each half: $(tail -3 halves.txt)"
gui_finish
echo "passed"
