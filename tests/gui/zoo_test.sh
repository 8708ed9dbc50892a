#!/bin/bash
# `zoo 1 2` loads catalogue entries 1 to 4 into a 2 x 2 grid of the view
# window from the idle callback, cell by cell from the top-left, then
# waits for a pick: a click on the second cell (top right) loads entry 2,
# the trefoil, as the current link; in a second zoo a click on the third
# cell (bottom left) loads entry 3, the figure-eight knot.  Grids of one
# row, and random grids larger than their entries, are refused.  A key
# pressed during loading ends it with the output back on.
source "$(dirname "$0")/gui_lib.sh"

gui_start
read -r width height _ <<<"$(window_geometry view)"
half_w=$((width / 2)) half_h=$((height / 2))
view=$(window_id view)

# Every quarter of the view shows its knot, not only the background.
all_cells_drawn() {
  gui_shot view grid.png || return 1
  local background cell x y drawn
  background=$(convert grid.png -format "%[pixel:p{1,1}]" info:)
  for cell in "0 0" "$half_w 0" "0 $half_h" "$half_w $half_h"; do
    read -r x y <<<"$cell"
    convert grid.png -crop "${half_w}x${half_h}+$x+$y" +repage cell.png
    drawn=$((half_w * half_h - $(count_colour cell.png "$background")))
    [ "$drawn" -gt 50 ] || return 1
  done
}

# Grids that are too small or too large are refused.
gui_type "zoo 1 1 > small.txt"
gui_type "zoo 0 20 20 > big.txt"
gui_type "zoo torus 0 13 > torus.txt"
gui_wait_for 20 grep -q "Number of rows and number of columns in zoo should be greater than 1." small.txt ||
  fail "a grid of one row was not refused"
gui_wait_for 20 grep -q "Zoo too large." big.txt || fail "a random zoo of 400 cells was not refused"
gui_wait_for 20 grep -q "Zoo too large." torus.txt || fail "a random torus zoo of 169 cells was not refused"

gui_type "zoo 1 2"
wait_seconds 30 all_cells_drawn || fail "the zoo did not fill its four cells"
sleep 1
xdotool mousemove --window "$view" $((width * 3 / 4)) $((height / 4)) click 1
sleep 1
gui_type "information > first.txt"
gui_wait_for 20 grep -q "Number of components = 1," first.txt || fail "no knot after the first pick"

gui_type "zoo 1 2"
wait_seconds 30 all_cells_drawn || fail "the second zoo did not fill its four cells"
sleep 1
xdotool mousemove --window "$view" $((width / 4)) $((height * 3 / 4)) click 1
sleep 1
# A key typed while a long zoo loads ends the loading; output is back on.
gui_type "zoo torus 1 19"
gui_type "parameters silent > silent.txt"
gui_wait_for 20 grep -q "silent = false" silent.txt || fail "output stayed off after a key ended the loading"
gui_finish
grep -q "link loaded from \`3.1'" QVput.log || fail "the second cell did not load the trefoil"
grep -q "link loaded from \`4.1'" QVput.log || fail "the third cell did not load the figure-eight knot"
echo "passed"
