#!/bin/bash
# Keys typed into the Command Window are edited, executed and recalled, and
# the output appears in the window: the glyphs of "hello there" on the
# output line are the same pixels as at the end of the echoed input line.
source "$(dirname "$0")/gui_lib.sh"

gui_start
gui_type "echo hello therX"
# Not executed yet: BackSpace and retype, then recall with Up.
xdotool type --delay 15 "echo hello therx"
xdotool key BackSpace
xdotool type "e"
xdotool key Return
xdotool key Up Return

line_band() {  # crop of text line AGE (0 the bottom line) from column COL, N characters
  local age=$1 col=$2 n=$3
  local top=$((126 - 9 - 18 * age - 12))
  convert shot.png -crop "$((8 * n))x16+$((9 + 8 * col))+$top" +repage "$4"
}
showed_both() {
  gui_shot command shot.png || return 1
  line_band 1 0 11 output.png
  line_band 2 15 11 echoed.png
  [ "$(count_colour output.png 'rgb(255,255,255)')" -gt 40 ] &&
    [ "$(compare -metric AE output.png echoed.png null: 2>&1)" = 0 ]
}
gui_wait_for 20 showed_both || fail "the output line does not show what was echoed"

gui_finish
grep -qx "Quorvane> echo hello therX" QVput.log || fail "first line not echoed"
grep -qx "hello therX" QVput.log || fail "first line not executed"
[ "$(grep -cx 'Quorvane> echo hello there' QVput.log)" = 2 ] || fail "the recalled line did not run again"
[ "$(grep -cx 'hello there' QVput.log)" = 2 ] || fail "the edited line's output is missing"
echo "passed"
