#!/bin/bash
# Mouse editing in the real view window: the Edit page entered with
# `panel set edit' turns edit picking on; a bead put at the origin sits at
# the window's centre under the default camera, so a drag from there moves
# that bead alone (region of influence 0) and a click with the d key held
# deletes it; the results are read back with `coords' and `rog' typed into
# the Command Window.  Choosing the movement constraint "x" on the page
# keeps the x coordinate through a diagonal drag.  Leaving the page gives
# the mouse back to the trackball: the same drag then moves no bead.
source "$(dirname "$0")/gui_lib.sh"

gui_start
view=$(window_id view)

# x and y of a bead in the `coords' listing.
bead_xy() {
  sed -n "s/^ *[0-9]* <-- *$1 --> .*loc = (\([-0-9.]*\), \([-0-9.]*\), .*/\1 \2/p" coords.txt
}

# A square of side 2 sqrt 2 with bead 2 at the origin.
gui_type "unknot 4 2"
gui_type "translate 2 0 0"
gui_type "panel set edit"
sleep 0.5
read_back rog rog.txt
before=$(tr -d ' \n' < rog.txt)

read -r W H _ < <(window_geometry view)
cx=$((W / 2))
cy=$((H / 2))
xdotool mousemove --window "$view" "$cx" "$cy"
sleep 0.2
xdotool mousedown 1
sleep 0.2
for step in 10 20 30 40; do
  xdotool mousemove --window "$view" $((cx + step)) "$cy"
  sleep 0.1
done
xdotool mouseup 1
sleep 0.3

read_back coords coords.txt
read -r x y < <(bead_xy 2)
[ -n "${x:-}" ] || fail "bead 2 not in the listing: $(cat coords.txt)"
awk -v x="$x" -v y="$y" 'BEGIN { exit !(x > 0.2 && y < 0.01 && y > -0.01) }' ||
  fail "bead 2 at ($x, $y) after a drag to the right"
read -r x0 y0 < <(bead_xy 0)
[ "$x0 $y0" = "4.000 0.000" ] || fail "bead 0 moved to ($x0, $y0)"
read_back rog rog.txt
after=$(tr -d ' \n' < rog.txt)
[ "$after" != "$before" ] || fail "rog unchanged ($after) by the drag"

# Eight beads with bead 4 at the origin; d held over it deletes it.
gui_type "unknot 8 2"
gui_type "translate 2 0 0"
sleep 0.3
xdotool mousemove --window "$view" "$cx" "$cy"
xdotool windowfocus --sync "$view"
xdotool keydown d
sleep 0.2
xdotool click 1
sleep 0.2
xdotool keyup d
sleep 0.3
read_back coords coords.txt
beads=$(grep -c 'loc = ' coords.txt)
[ "$beads" = 7 ] || fail "$beads beads after a click with d held: $(cat coords.txt)"
grep -q 'loc = (-*0.000, -*0.000' coords.txt && fail "the bead at the origin is still there"

# The constraint "x" (second item of the group at 105.333, 188.715, cells
# of 6.857 from the top) clicked on the panel, whose units per pixel are
# 160 / 428 across and as many down.
panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
[ -n "$panel" ] || fail "no control panel window"
read -r PW PH < <(xdotool getwindowgeometry --shell "$panel" | awk -F= '/WIDTH/ { w = $2 } /HEIGHT/ { h = $2 } END { print w, h }')
[ "$PW $PH" = "428 825" ] || fail "panel window of ${PW}x$PH"
upp=$(awk 'BEGIN { printf "%.9f", 160 / 428 }')
xdotool mousemove --window "$panel" "$(awk -v u=108.76 -v k="$upp" 'BEGIN { printf "%d", u / k + 0.5 }')" \
  "$(awk -v v=212.71 -v k="$upp" -v h="$PH" 'BEGIN { printf "%d", h - v / k + 0.5 }')" click 1
sleep 0.3
gui_type "unknot 4 2"
gui_type "translate 2 0 0"
sleep 0.3
xdotool mousemove --window "$view" "$cx" "$cy"
sleep 0.2
xdotool mousedown 1
for step in 10 20 30 40; do
  xdotool mousemove --window "$view" $((cx + step)) $((cy - step))
  sleep 0.1
done
xdotool mouseup 1
sleep 0.3
read_back coords coords.txt
read -r x y < <(bead_xy 2)
awk -v x="$x" -v y="$y" 'BEGIN { exit !(x < 0.0005 && x > -0.0005 && y > 0.2) }' ||
  fail "bead 2 at ($x, $y) after a diagonal drag with x blocked"

gui_type "panel set main"
gui_type "unknot 4 2"
gui_type "translate 2 0 0"
sleep 0.3
xdotool mousemove --window "$view" "$cx" "$cy"
sleep 0.2
xdotool mousedown 1
for step in 10 20 30 40; do
  xdotool mousemove --window "$view" $((cx + step)) "$cy"
  sleep 0.1
done
xdotool mouseup 1
sleep 0.3
read_back coords coords.txt
read -r x y < <(bead_xy 2)
awk -v x="$x" -v y="$y" 'BEGIN { exit !(x == 0 && y == 0) }' || fail "bead 2 at ($x, $y) after a drag off the Edit page"

gui_finish
grep -q "movement constraints on, no movement in: x direction" QVput.log stdout.txt ||
  fail "no report of the constraint"
echo "passed"
