#!/bin/bash
# `select on` on the real view window: a click on a component's tube runs
# the command line of its selection action; a click on the background
# runs nothing (it turns the view instead), and so does a press on the
# tube released over the background.
source "$(dirname "$0")/gui_lib.sh"

cat > select.qvs <<'SCRIPT'
unknot
select action 0 ring "echo clicked >> clicked.txt"
select on
echo ready > ready.txt
SCRIPT
gui_start -start "<select.qvs"
gui_wait_for 20 test -s ready.txt || fail "the start-up script did not run"
read -r W H _ _ < <(window_geometry view)
view=$(window_id view)
cy=$((H / 2))
# Bead 0 of the ring (radius 8.25, scale 0.35) under the 60-degree camera
# at distance 8: 8.25 x 0.35 / (8 tan 30) of the half-height right of the
# centre.
x=$(awk -v w="$W" -v h="$H" 'BEGIN { t = sin(atan2(1,1)*4/6) / cos(atan2(1,1)*4/6); printf "%d\n", w / 2 + 8.25 * 0.35 / (8 * t) * h / 2 + 0.5 }')

xdotool mousemove --window "$view" 10 10 click 1
xdotool mousemove --window "$view" "$x" $((cy + 1)) sleep 0.2 click 1
gui_wait_for 10 test -s clicked.txt || fail "a click on the ring at $x,$cy ran no action"
xdotool mousemove --window "$view" "$x" $((cy + 1)) sleep 0.2 mousedown 1
xdotool mousemove --window "$view" 10 10 sleep 0.2 mouseup 1
xdotool mousemove --window "$view" 20 20 sleep 0.2 click 1
gui_type "echo done > done.txt"
gui_wait_for 10 test -s done.txt || fail "the Command Window did not answer"
[ "$(wc -l < clicked.txt)" = 1 ] || fail "the action ran $(wc -l < clicked.txt) times, not once"
gui_finish
echo "passed"
