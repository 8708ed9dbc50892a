#!/bin/bash
# The Nexalon-X examples page with the home's example files: a click on
# its first button (011) loads rpath011.k, the reaction-path graph of the
# first 11 knots (20 edges, one component each), and switches to the
# Nexalon-X page; with " switch to Nexalon-X upon load" off, the last
# button (Q) loads spathQ.k, the page stays, and the view shows the file at
# once (no line typed, no drag).  Buttons are clicked at the places `panel
# info' gives.
source "$(dirname "$0")/gui_lib.sh"

gui_start
find_panel
gui_type "panel set nexalon 4"
read_back "panel info" examples.txt
# Clicks the widget whose line in `panel info' begins with the words, in
# its middle, or (with a second argument, for a check box) that many units
# from its left edge.
click_button() {
  local line x y w h px py
  line=$(grep -F "$1 at " examples.txt | head -1)
  [ -n "$line" ] || fail "no button $1: $(grep BUTTON examples.txt | head -5)"
  read -r x y w h < <(echo "$line" | sed 's/.* at  *(\([-0-9.]*\), \([-0-9.]*\)), size (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2 \3 \4/')
  [ -n "${2:-}" ] && w=$((2 * $2))
  px=$(awk -v u="$x" -v d="$w" -v w="$W" -v e="$EX" 'BEGIN { printf "%d", (u + d / 2) / (e / w) + 0.5 }')
  py=$(awk -v v="$y" -v d="$h" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - (v + d / 2) / (e / h) + 0.5 }')
  xdotool mousemove --window "$panel" "$px" "$py" click 1
  sleep 0.5
}
components() {
  read_back "length" length.txt
  grep -c '^#[0-9]*: Nb 5 ' length.txt
}
rpath_loaded() { [ "$(components)" = 20 ]; }
click_button "BUTTON 011/011"
wait_seconds 20 rpath_loaded || fail "after 011: $(components) components of 5 beads"
read_back "panel info" x.txt
[ "$(tail -1 x.txt)" = "Current control panel is 512, subpanel 8" ] || fail "after the click: $(tail -1 x.txt)"
gui_type "panel set nexalon 4"
sleep 0.5
click_button "RADIO BUTTON  switch to Nexalon-X upon load" 2
gui_type "delete all"
sleep 0.5
gui_shot view empty.png
redrawn() {
  gui_shot view shown.png && [ "$(compare -metric AE -fuzz 5% empty.png shown.png null: 2>&1)" -gt 2000 ]
}
click_button "BUTTON Q/Q"
wait_seconds 10 redrawn || fail "the view was not redrawn after the click on Q"
other_graph() { [ "$(components)" != 20 ]; }
wait_seconds 20 other_graph || fail "Q loaded nothing"
read_back "panel info" examples2.txt
[ "$(tail -1 examples2.txt)" = "Current control panel is 512, subpanel 16" ] || fail "with the switch off: $(tail -1 examples2.txt)"
gui_finish
for name in rpath011 spathQ; do
  grep -q "link loaded from \`.*$name.k'" QVput.log || fail "no $name.k in the log"
done
echo "passed"
