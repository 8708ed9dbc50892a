#!/bin/bash
# Textures and the scissor box on the view window, read back from the
# screen.  `texture checker` with `texture on` puts black and white squares
# on the tube (shown pure with `appmode replace`); `texture off` takes them
# away again.  `scissor` confines drawing, the clear included: a new
# background colour fills only the box.  The commands' complaints are
# checked in the log.
source "$(dirname "$0")/gui_lib.sh"

# Pixels of an image within a few units of a colour.
pixels_of() {
  count_colour "$1" "$2"
}

# Takes a shot of the view and counts its white, black and background
# pixels (into white, black and background).
count_view() {
  gui_shot view view.png || return 1
  white=$(pixels_of view.png "rgb(255,255,255)") black=$(pixels_of view.png "rgb(0,0,0)")
  background=$(pixels_of view.png "rgb(32,48,64)")
}

gui_start
gui_type "torus 2 3 91"
gui_type "background = #203040"
plain_tube() {
  count_view || return 1
  echo "$white $black $background" >counts.txt
  [ "$background" -gt 1000 ]
}
wait_seconds 20 plain_tube || fail "the plain tube was not drawn"
read -r white0 black0 background0 <counts.txt

gui_type "texture checker"
gui_type "texture appmode replace"
gui_type "texture on"
checkered() {
  count_view || return 1
  echo "$white $black" >counts.txt
  [ "$white" -gt $((white0 + 2000)) ] && [ "$black" -gt $((black0 + 2000)) ]
}
wait_seconds 20 checkered || fail "no black and white texels on the tube (white, black: $white0 $black0 before, $(cat counts.txt) after)"

gui_type "texture off"
wait_seconds 20 plain_tube || fail "texture off did not return to the plain tube"
read -r white1 black1 _ <counts.txt
[ "$white1" -lt $((white0 + 500)) ] && [ "$black1" -lt $((black0 + 500)) ] ||
  fail "texels left after texture off ($white0 $black0 before, $white1 $black1 after)"

# The box: margins of 100 and 80 pixels on every side.
read -r w h _ _ < <(window_geometry view)
gui_type "scissor 100 80"
gui_type "background = #c02010"
boxed() {
  gui_shot view view.png || return 1
  # GL counts y from the bottom, the image from the top; the margins are
  # the same on both sides.
  convert view.png -crop "$((w - 220))x$((h - 180))+110+90" +repage inside.png
  convert view.png -crop "90x$h+0+0" +repage left.png
  convert view.png -crop "${w}x70+0+$((h - 70))" +repage bottom.png
  [ "$(pixels_of inside.png "rgb(192,32,16)")" -gt 1000 ] &&
    [ "$(pixels_of left.png "rgb(192,32,16)")" = 0 ] && [ "$(pixels_of bottom.png "rgb(192,32,16)")" = 0 ]
}
wait_seconds 20 boxed || fail "drawing was not confined to the scissor box"
gui_type "scissor off"
# scissor posts no redraw of its own; the next change of the view draws
# the whole window again.
gui_type "background = #c22212"
unboxed() {
  gui_shot view view.png || return 1
  convert view.png -crop "90x$h+0+0" +repage left.png
  [ "$(pixels_of left.png "rgb(192,32,16)")" -gt 1000 ]
}
wait_seconds 20 unboxed || fail "scissor off did not release the box"

# A snapshot of the view as the texture: mostly background, which the tube
# then shows too: the background's colour covers much of the tube.
gui_type "background = #203040"
gui_type "texture view"
gui_type "texture on"
viewed() {
  count_view || return 1
  echo "$background" >counts.txt
  [ "$background" -gt $((background0 + (w * h - black0 - background0) / 3)) ]
}
wait_seconds 20 viewed || fail "the tube does not show the view's snapshot ($(cat counts.txt) background pixels)"
gui_type "texture off"

gui_type "enable lighting 3"
gui_type "enable lighting 12"
gui_type "enable"
gui_type "disable fish"
gui_type "texture checker 0"
gui_type "texture appmode fish"
gui_type "texture mode fish"
gui_type "texture missing-file"
gui_type "texture x y z"
gui_type "texture write"
gui_finish
# The log shows an error's '!' as " *** ".
for text in "*** Window not opened." "*** Bad value for parameter." "*** Needs an argument." "*** Unknown option." \
  "*** Values of 0 for width and/or 0 for height are absurd." \
  "*** Unknown texture application mode \`fish'." "*** Choose from: decal modulate blend replace" \
  "*** Unknown texture mode \`fish'." "*** Choose from: environment normal eye object" \
  "*** can't open file \`missing-file.ppm'" "*** inappropriate use of \`texture' command!" "Will save PPM file."; do
  grep -qF -- "$text" QVput.log || fail "no message \"$text\" in the log"
done
echo "passed"
