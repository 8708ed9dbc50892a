#!/bin/bash
# The lattice engine runs in the idle loop (`bfacf run`) and feeds the
# knot's length to the plot strip drawn over the view window: white axes
# and a white trace that go away with `plot off`; `bfacf stop` ends the run.
source "$(dirname "$0")/gui_lib.sh"

white_pixels() {
  gui_shot view "$work/$1.png" && count_colour "$work/$1.png" "rgb(255,255,255)"
}

gui_start
gui_type "bfacf news NNEESSWW"
gui_type "mode 0"
gui_type "bfacf plot length"
gui_type "plot scale 4"
gui_type "bfacf run 200"
sleep 3
gui_type "bfacf stop"
gui_type "parameters iteration"
sleep 1
on=$(white_pixels on)
gui_type "plot off"
sleep 1
off=$(white_pixels off)
gui_finish
grep -q "BFACF running with step size 200" QVput.log || fail "the run did not start"
grep -q "iteration = [1-9]" QVput.log || fail "the engine made no moves while running"
grep -q "currently plotting length" QVput.log || fail "no plot report"
grep -q "using \`plot numvalues" QVput.log || fail "no plot buffer"
[ "$on" -gt 300 ] || fail "plot on: only $on white pixels"
[ "$off" -lt $((on / 4)) ] || fail "plot off: still $off white pixels (on: $on)"
echo "passed"
