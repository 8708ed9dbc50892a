#!/bin/bash
# Holder selection with the real mouse: a link of two open strands centred
# on the view, a left click at the middle of the view window makes one
# holder of the four ends, ordered clockwise on the screen; a right click
# ends the selection.
source "$(dirname "$0")/gui_lib.sh"

gui_start
cd "$work" || fail "no scratch folder"
gui_type "tgas = 0"
gui_type "tangle 0."
gui_type "thold select"
sleep 0.5
view=$(window_id view)
eval "$(xdotool getwindowgeometry --shell "$view")"
xdotool mousemove --window "$view" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
sleep 0.5
gui_type "thold > holders.txt"
gui_wait_for 10 test -s holders.txt || fail "no holder listing"
grep -q "number of tangle holders is 1" holders.txt || fail "no holder made: $(cat holders.txt)"
# The ends of `tangle 0.' are beads 0, 3 (one strand) and 4, 7 (the other);
# clockwise on the screen the holder's frame normal points away from the
# viewer.
grep -q "w: [-0.]* [-0.]* -1.00" holders.txt || fail "holder not clockwise: $(cat holders.txt)"
xdotool mousemove --window "$view" 10 10 click 3
sleep 0.5
gui_type "thold exit > exit.txt"
gui_wait_for 10 test -e exit.txt || fail "no exit output"
sleep 0.3
grep -q "not selecting tangle holders" exit.txt stdout.txt QVput.log 2>/dev/null || fail "the right click did not end the selection"
gui_finish
