#!/bin/bash
# The proximity map's page of the control panel (page 20), clicked at
# pixels computed from panel units: the untran button puts the turned
# picture back, the mode radio group's second item selects the beads mode
# and the heat-map group's fourth item heat map 3, each through the `map`
# command (its lines are in the log).
source "$(dirname "$0")/gui_lib.sh"

gui_start
panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
[ -n "$panel" ] || fail "no control panel window"
EX=160
EY=$(awk 'BEGIN { printf "%.9f", 825 * 160 / 428 }')
eval "$(xdotool getwindowgeometry --shell "$panel")"
W=$WIDTH H=$HEIGHT
px() { awk -v u="$1" -v w="$W" -v e="$EX" 'BEGIN { printf "%d", u / (e / w) + 0.5 }'; }
py() { awk -v v="$1" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - v / (e / h) + 0.5 }'; }
click_units() {
  xdotool mousemove --window "$panel" "$(px "$1")" "$(py "$2")" click 1
  sleep 0.5
}

gui_type "torus 2 3 60"
gui_type "map angle 30"
gui_type "panel set map"
sleep 1
# untran: x 4, y 216.6, 40 x 10.
click_units 24 221.6
# The mode group at (4, 85.629), 18 high, four items of 4.5 from the top:
# " beads" is the second.
click_units 6.25 96.879
# The heat-map group at (58, 78.772), 25 high, five items of 5: " 3" is
# the fourth.
click_units 60.5 86.272
gui_type "map angle"
gui_finish
grep -q "^map angle is 0.000000$" QVput.log || fail "untran: $(grep 'map angle' QVput.log)"
grep -q "^map mode is \`beads'$" QVput.log || fail "the mode radio: $(grep 'map mode' QVput.log)"
grep -q "^current heatmap is 3$" QVput.log || fail "the heat-map radio: $(grep 'heatmap' QVput.log)"
exit 0
