#!/bin/bash
# Keys typed into the Command Window are edited, executed and recalled, and
# the output appears in the window: the glyphs of "hello there" on the
# output line are the same pixels as at the end of the echoed input line;
# after a line run by a function key the next echo shows one prompt.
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

# A line run by a key (as by a button) ends with the prompt; the echo of
# the next typed line carries on from it, one prompt, and a second key
# adds no second prompt: "after two" stands at column 15 of its echo.
gui_type "function 2 echo by key"
w=$(window_id command)
xdotool key --window "$w" F2
sleep 0.3
gui_type "echo after one"
xdotool key --window "$w" F2
sleep 0.3
xdotool key --window "$w" F2
sleep 0.3
gui_type "echo after two"
showed_after() {
  gui_shot command shot.png || return 1
  line_band 1 0 9 output.png
  line_band 2 15 9 echoed.png
  [ "$(count_colour output.png 'rgb(255,255,255)')" -gt 40 ] &&
    [ "$(compare -metric AE output.png echoed.png null: 2>&1)" = 0 ]
}
gui_wait_for 20 showed_after || fail "the echo after a key's line does not show one prompt"

gui_finish
grep -qx "Quorvane> echo hello therX" QVput.log || fail "first line not echoed"
grep -qx "hello therX" QVput.log || fail "first line not executed"
[ "$(grep -cx 'Quorvane> echo hello there' QVput.log)" = 2 ] || fail "the recalled line did not run again"
[ "$(grep -cx 'hello there' QVput.log)" = 2 ] || fail "the edited line's output is missing"
grep -q "Quorvane> Quorvane>" QVput.log && fail "a prompt printed twice: $(grep -n 'Quorvane> Quorvane>' QVput.log)"
[ "$(grep -cx 'Quorvane> echo after one' QVput.log)" = 1 ] || fail "the line after the key was not echoed once"
[ "$(grep -cx 'by key' QVput.log)" = 3 ] || fail "the key's line did not run three times"
echo "passed"
