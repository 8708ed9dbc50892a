#!/bin/bash
# The reaction-path graph window (interaction mode 20) with the
# knot-distance program on a synthetic distance file where the trefoil
# 3/1 neighbours the unknot and its mirror 3/2, which neighbours the
# unknot too: the tree of five nodes drawn as boxes, and a click on the
# edge from the root to the unknot, which solves the tangle problem of
# that crossing change (its launch stays in the history: it has a
# solution).
source "$(dirname "$0")/gui_lib.sh"
export QUORVANE_HOME=$(dirname "$program")/../share/quorvane

head -c 282752 /dev/zero > tDistvalues3.dat
set_byte() { printf "\\x$2" | dd of=tDistvalues3.dat bs=1 seek="$1" conv=notrunc status=none; }
set_byte 0 06
set_byte 188 05
set_byte 376 03
gzip -c tDistvalues3.dat > tDistvalues3.dat.gz

gui_start
gui_type "tsolver rpath 3 1"
sleep 1
# Five boxes of colour (0.1, 0.25, 0.4), each 24 pixels high and 14 wider
# than its label.
boxes() {
  gui_shot view "$work/tree.png" && [ "$(count_colour "$work/tree.png" "rgb(25,64,102)")" -gt 2000 ]
}
wait_seconds 10 boxes || fail "the tree's boxes: $(count_colour "$work/tree.png" "rgb(25,64,102)") pixels"
read -r W H X Y < <(window_geometry view)
view=$(window_id view)
# The edge from the root (the window's middle) to its first child, 102.2
# pixels to the left: half way along it.
xdotool mousemove --window "$view" $((W / 2 - 51)) $((H / 2))
sleep 0.5
xdotool mousemove --window "$view" $((W / 2 - 52)) $((H / 2))
sleep 0.5
xdotool click --window "$view" 1
sleep 2
gui_type "history"
gui_finish
grep -q "command, construct Nexalon 102506  3 1 1 1 0 1 2 1 0 0 0 77$" QVput.log ||
  fail "no solve of 3/1 to 1/1: $(grep -i 'history\|construct' QVput.log)"
