#!/bin/bash
# `txt subwindows on` draws the control panel inside the view window, at
# twice its size from the bottom left corner, and hands the clicks that
# fall on it to the panel: a click on the Dyna tab there shows that page.
source "$(dirname "$0")/gui_lib.sh"

cat > sub.qvs <<'SCRIPT'
background = #000000
txt subwindows on
panel info > before.txt
SCRIPT
gui_start -start "<sub.qvs"
gui_wait_for 20 test -s before.txt || fail "the start-up script did not run"
read -r W H _ _ < <(window_geometry view)
# The panel's backing, blue 0.25 at alpha 0.6 over black, in the
# subwindow's corner only.
shown() {
  gui_shot view shot.png || return 1
  /usr/bin/convert shot.png -crop "40x40+250+$((H - 60))" +repage inside.png
  /usr/bin/convert shot.png -crop "40x40+$((W - 60))+$((H - 60))" +repage outside.png
  [ "$(count_colour inside.png "rgb(0,0,38)")" -gt 200 ] && [ "$(count_colour outside.png "rgb(0,0,0)")" = 1600 ]
}
wait_seconds 20 shown || fail "the panel is not drawn inside the view window"

# The Dyna tab: panel units (22.9 to 45.7, 288.4 to 298.4), twice that in
# view pixels from the bottom left.
xdotool mousemove --window "$(window_id view)" 68 $((H - 587)) click 1
gui_type "panel info > after.txt"
gui_wait_for 20 test -s after.txt || fail "panel info did not run"
tail -1 before.txt | grep -q "Current control panel is 1," || fail "before: $(tail -1 before.txt)"
tail -1 after.txt | grep -q "Current control panel is 4096," || fail "the click did not reach the panel: $(tail -1 after.txt)"
gui_finish
echo "passed"
