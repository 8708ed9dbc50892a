#!/bin/bash
# A zoo of the Nexalon tool picked with the pointer: the Load Zoo button
# of the first knot on the Nexalon-R page (clicked at pixels computed from
# panel units) fills the view with the knots of the fraction table, and a
# click on the top-left cell takes its fraction, the unknot 1/1, as A/B
# (the caption of the pick, "0: 0_1   1/1"); a second zoo for Z/V and a
# click on the second cell takes the trefoil 3/1.
source "$(dirname "$0")/gui_lib.sh"

gui_start
panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
[ -n "$panel" ] || fail "no control panel window"
EX=160
EY=$(awk 'BEGIN { printf "%.9f", 825 * 160 / 428 }')
read -r W H _ _ < <(
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  echo "$WIDTH $HEIGHT 0 0"
)
px() { awk -v u="$1" -v w="$W" -v e="$EX" 'BEGIN { printf "%d", u / (e / w) + 0.5 }'; }
py() { awk -v v="$1" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - v / (e / h) + 0.5 }'; }
click_units() {
  xdotool mousemove --window "$panel" "$(px "$1")" "$(py "$2")" click 1
  sleep 0.3
}

gui_type "panel set nexalon 2"
sleep 1
view=$(window_id view)
# A zoo of 3 x 3 cells, so that it loads quickly.
gui_type "guipref Nexalon zoo 3 2"
pick_cell() {
  # Cell (column, row) of a 3 x 3 grid, from the top left.
  read -r VW VH _ _ < <(window_geometry view)
  xdotool mousemove --window "$view" $((VW * (2 * $1 + 1) / 6)) $((VH * (2 * $2 + 1) / 6)) click 1
}
# Load Zoo of N(A/B): x 108..156, y 253..263.
# (The log is written out at the end: the zoos get time to load.)
click_units 130 258
sleep 4
pick_cell 0 0
sleep 1
# Load Zoo of N(Z/V): x 108..156, y 219..229.
click_units 130 224
sleep 4
pick_cell 1 0
sleep 1
gui_finish
grep -q "Click on a knot to set A and B values." QVput.log || fail "the A/B zoo did not load: $(cat QVput.log)"
grep -q "^0: 0_1   1/1$" QVput.log || fail "no pick of the first cell: $(cat QVput.log)"
grep -q "Click on a knot to set Z and V values." QVput.log || fail "the Z/V zoo did not load: $(cat QVput.log)"
grep -q "^1: 3_1   3/1$" QVput.log || fail "no pick of the second cell: $(cat QVput.log)"
