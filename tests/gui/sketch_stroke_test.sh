#!/bin/bash
# A sketch stroke on the real view window: with the left button held, a
# bead is laid every 80 pixels of mouse travel, under the plane z = 0
# (-alpha); once an edge has crossed a strand (the ring at z = 0) the side
# flips and the bead after it goes over (+alpha).
source "$(dirname "$0")/gui_lib.sh"

cat > stroke.qvs <<'SCRIPT'
unknot
scale = 0.25
sketch
echo ready > ready.txt
SCRIPT
gui_start -start "<stroke.qvs"
gui_wait_for 20 test -s ready.txt || fail "the start-up script did not run"
read -r W H _ _ < <(window_geometry view)
view=$(window_id view)
# A little below the centre line, clear of the ring's bead 0 on the x axis.
cy=$((H / 2 + 7))
# The ring (radius 8.25, scale 0.25) crosses the horizontal line through
# the centre this many pixels right of it.
ring=$(awk -v w="$W" -v h="$H" 'BEGIN { t = sin(atan2(1,1)*4/6) / cos(atan2(1,1)*4/6); printf "%d\n", w / 2 + 8.25 * 0.25 / (8 * t) * h / 2 + 0.5 }')
# Beads at ring - 180, ring - 100 and ring - 20 px, then ring + 60 (the
# edge that crosses passes the ring a quarter along, well clear of it)
# and ring + 140.
start=$((ring - 180))
xdotool mousemove --window "$view" "$start" "$cy" mousedown 1
for step in 1 2 3 4; do
  for sub in 20 40 60 80; do
    xdotool mousemove --window "$view" $((start + (step - 1) * 80 + sub)) "$cy" sleep 0.05
  done
done
xdotool mouseup 1
gui_type "coords > coords.txt"
gui_wait_for 10 test -s coords.txt || fail "coords wrote nothing"
gui_finish
heights=$(grep -o "Bead #[0-9]* at ([^)]*)" QVput.log | tr -d '(),' | awk '{print $6}' | tr '\n' ' ')
[ "$heights" = "-0.400 -0.400 -0.400 -0.400 0.400 " ] ||
  fail "the stroke's beads are at heights $heights, not under four times and (after the crossing) over"
grep -q "^Component 1:" coords.txt || fail "the stroke is not a component of its own: $(cat coords.txt)"
echo "passed"
