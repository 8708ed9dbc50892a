#!/bin/bash
# The equation box (interaction mode 18) after `tsolver 1 1 3 1' in the
# Nexalon-R flavour: the solver's title, annotations and four green "Get"
# boxes drawn over the quadrants; the box under the pointer turns red and a
# pressed one blue; a press on a box released elsewhere runs nothing; a
# click fetches that quadrant as `tsolver get' does, and the Command Window
# shows the prompt again.  The display specials are drawn in every
# quadrant.  Once the picture is drawn the upper-right tangle is the
# current link; `imgout' writes the picture as the window shows it; a drag
# off the boxes turns the quadrants' view.
source "$(dirname "$0")/gui_lib.sh"
export QUORVANE_HOME=$(dirname "$program")/../share/quorvane

cat > solve.qvs <<'EOF2'
panel set nexalon 2
tsolver 1 1 3 1 > solve.txt
echo ready > ready.txt
EOF2
gui_start -start "<solve.qvs"
gui_wait_for 30 test -s ready.txt || fail "the solving script did not end"
# The Command Window overlaps the bottom of the view window, where the
# lower row's boxes are: out of the way with it.
xdotool windowmove "$(window_id command)" 0 900
read -r W H _ _ < <(window_geometry view)
view=$(window_id view)

# The boxes: "Get" 30 pixels from the left and 50 from the right edge, on
# the line 20 pixels above the middle (upper row) and 20 above the bottom
# (lower row); a box runs 10 pixels round its text and 20 above the base
# line.  Their centres in window pixels, y from the top.
ul=(40 $((H - H / 2 - 25)))
ur=($((W - 40)) $((H - H / 2 - 25)))
ll=(40 $((H - 25)))
lr=($((W - 40)) $((H - 25)))
GREEN="rgb(26,178,76)" RED="rgb(178,26,76)" BLUE="rgb(26,76,178)"
# Pixels of the colour in a 40 by 20 crop about a box's centre.
box_colour() {
  /usr/bin/convert shot.png -crop "40x20+$(($2 - 20))+$(($3 - 10))" +repage box.png
  count_colour box.png "$1"
}
# Whether the four boxes have the colours given, ul ur ll lr.
boxes_are() {
  gui_shot view shot.png || return 1
  local name colour
  for name in ul ur ll lr; do
    colour=$1
    shift
    local -n at=$name
    [ "$(box_colour "$colour" "${at[0]}" "${at[1]}")" -gt 300 ] || return 1
  done
}
wait_seconds 20 boxes_are "$GREEN" "$GREEN" "$GREEN" "$GREEN" || fail "the four green Get boxes are not drawn"
# The title at the top, the annotations of both rows: white text.
/usr/bin/convert shot.png -crop "400x40+$((W / 2 - 200))+0" +repage title.png
[ "$(count_colour title.png "rgb(255,255,255)")" -gt 100 ] || fail "no title at the top"
/usr/bin/convert shot.png -crop "300x50+$((W / 2 - 150))+$((H / 2 - 75))" +repage upper.png
[ "$(count_colour upper.png "rgb(255,255,255)")" -gt 100 ] || fail "no annotation of the upper row"
cp shot.png plain.png

# The current link is the upper-right quadrant's, the last one the picture
# drew (compared with the snapshot below).
gui_type "save drawn.k"
# A capture is the picture the window shows, and the window still shows
# it afterwards.
gui_type "imgout capture.ppm"
gui_wait_for 10 test -s capture.ppm || fail "imgout wrote nothing"
sleep 0.5
gui_shot view shown.png
[ "$(compare -metric AE capture.ppm plain.png null: 2>&1)" = 0 ] || fail "imgout did not write the picture the window shows"
[ "$(compare -metric AE shown.png plain.png null: 2>&1)" = 0 ] || fail "the picture is gone after imgout"

# The pointer on the upper-left box: it turns red, the others stay green.
xdotool mousemove --window "$view" "${ul[@]}"
wait_seconds 10 boxes_are "$RED" "$GREEN" "$GREEN" "$GREEN" || fail "the box under the pointer is not red"
# Off it, green again.
xdotool mousemove --window "$view" $((W / 2)) $((H / 4))
wait_seconds 10 boxes_are "$GREEN" "$GREEN" "$GREEN" "$GREEN" || fail "the box left by the pointer stays red"

# A left drag off the boxes turns the four tangles; the boxes stay.
xdotool mousemove --window "$view" $((W / 2)) $((H / 4)) mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --window "$view" $((W / 2 + 10 * step)) $((H / 4 + 3 * step))
  sleep 0.05
done
xdotool mouseup 1
turned() {
  gui_shot view turned.png || return 1
  local q
  for q in "$((W / 2))x$((H / 2))+0+0" "$((W / 2))x$((H / 2))+0+$((H / 2))"; do
    /usr/bin/convert plain.png -crop "$q" +repage a.png
    /usr/bin/convert turned.png -crop "$q" +repage b.png
    [ "$(/usr/bin/compare -metric AE -fuzz 10% a.png b.png null: 2>&1)" -gt 1000 ] || return 1
  done
}
wait_seconds 10 turned || fail "the drag did not turn the picture"
boxes_are "$GREEN" "$GREEN" "$GREEN" "$GREEN" || fail "the Get boxes are gone after the drag"
gui_type "rotate home"
wait_seconds 10 boxes_are "$GREEN" "$GREEN" "$GREEN" "$GREEN" || fail "the boxes after the view was reset"

# The display specials in every quadrant: the fixed axes change each one.
gui_type "special +faxes"
drawn_in_quadrants() {
  gui_shot view shot.png || return 1
  local qx qy
  for qx in 0 $((W / 2)); do
    for qy in 0 $((H / 2)); do
      /usr/bin/convert plain.png -crop "$((W / 2))x$((H / 2))+$qx+$qy" +repage a.png
      /usr/bin/convert shot.png -crop "$((W / 2))x$((H / 2))+$qx+$qy" +repage b.png
      [ "$(/usr/bin/compare -metric AE -fuzz 10% a.png b.png null: 2>&1)" -gt 50 ] || return 1
    done
  done
}
wait_seconds 10 drawn_in_quadrants || fail "the fixed axes are not drawn in every quadrant"
gui_type "special -faxes"

# Pressed on the lower-right box it turns blue, and green off it; released
# off it, nothing runs (its line would turn the utility sphere off and
# leave the box).
gui_type "sphere on"
xdotool mousemove --window "$view" "${lr[@]}" mousedown 1
wait_seconds 10 boxes_are "$GREEN" "$GREEN" "$GREEN" "$BLUE" || fail "the pressed box is not blue"
xdotool mousemove --window "$view" $((W / 2)) $((H / 4))
wait_seconds 10 boxes_are "$GREEN" "$GREEN" "$GREEN" "$GREEN" || fail "the pressed box off the pointer is not green"
xdotool mouseup 1
sleep 0.5
read_back "special ?" released.txt
[ "$(cat released.txt)" = "Special mode is 1024" ] || fail "a release off the box: $(cat released.txt)"
gui_shot view shot.png
boxes_are "$GREEN" "$GREEN" "$GREEN" "$GREEN" || fail "the box left after a release off a Get box"

# A click on the upper-left box fetches that quadrant with the utility
# sphere on; the same link as the snapshot `tsolver get ul' loads.
gui_type "sphere off"
xdotool mousemove --window "$view" "${ul[@]}"
sleep 0.3
xdotool click 1
sleep 0.5
# The bottom line of the Command Window shows the prompt, as it does after
# a typed line (the check after read_back below).
prompt_band() {
  local h
  gui_shot command cw.png || return 1
  h=$(identify -format "%h" cw.png)
  convert cw.png -crop "80x16+9+$((h - 21))" +repage "$1"
}
prompt_band clicked_prompt.png
read_back "special ?" clicked.txt
sleep 0.5
prompt_band typed_prompt.png
[ "$(count_colour typed_prompt.png 'rgb(255,255,255)')" -gt 40 ] || fail "no prompt after a typed line"
[ "$(compare -metric AE clicked_prompt.png typed_prompt.png null: 2>&1)" = 0 ] || fail "no prompt after the Get click"

[ "$(cat clicked.txt)" = "Special mode is 1024" ] || fail "after the click: $(cat clicked.txt)"
gui_type "save clicked.k"
gui_type "load \\.ll"
gui_type "save ll.k"
gui_type "load \\.ul"
gui_type "save ul.k"
gui_wait_for 10 test -s ul.k || fail "the snapshot was not saved"
cmp -s clicked.k ul.k || fail "the click did not fetch the upper-left quadrant"
gui_type "load \\.ur"
gui_type "save ur.k"
gui_wait_for 10 test -s ur.k || fail "the upper-right snapshot was not saved"
cmp -s drawn.k ur.k || fail "the current link of the picture is not the upper-right tangle"
! cmp -s clicked.k ll.k || fail "the two left quadrants hold one link"
# Back in the normal view: no box drawn.
gui_shot view shot.png
! boxes_are "$GREEN" "$GREEN" "$GREEN" "$GREEN" || fail "the Get boxes stay after the click"

# A new solution, and a click on the lower-right box: that link (32 beads),
# with the sphere off.
gui_type "tsolver 1 1 3 1"
wait_seconds 20 boxes_are "$GREEN" "$GREEN" "$GREEN" "$GREEN" || fail "the second solution's boxes"
xdotool mousemove --window "$view" "${lr[@]}"
sleep 0.3
xdotool click 1
read_back "special ?" right.txt
[ "$(cat right.txt)" = "Special mode is 0" ] || fail "after the click on the right: $(cat right.txt)"
read_back "echo \\cnb" beads.txt
[ "$(cat beads.txt)" = 32 ] || fail "the lower-right quadrant: $(cat beads.txt) beads"
gui_finish
echo "passed"
