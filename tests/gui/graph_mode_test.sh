#!/bin/bash
# Graph mode draws its edges as cylinders and relaxes from the idle
# callback: a penta graph on a plain background shows in the view window,
# and after a relaxation run with colouring it is still drawn (and the
# program still answers).
source "$(dirname "$0")/gui_lib.sh"

gui_start -graphmode
gui_type "background = #203040"
gui_type "scale = 0.2"

drawn() {
  gui_shot view view.png || return 1
  local w h
  read -r w h < <(identify -format "%w %h" view.png)
  # Neither the background nor the black of a part not drawn over.
  [ $((w * h - $(count_colour view.png "rgb(32,48,64)") - $(count_colour view.png "rgb(0,0,0)"))) -ge 200 ]
}
blank() {
  gui_shot view view.png || return 1
  ! drawn
}
gui_wait_for 20 blank || fail "the empty view is not plain"
gui_type "mode cb"
gui_type "penta 2"
gui_wait_for 20 drawn || fail "the graph is not drawn"
gui_type "cgraph 0 40"
gui_type "go 30"
wait_seconds 2
gui_wait_for 20 drawn || fail "the graph is not drawn after relaxing"
gui_type "echo still here > answer.txt"
gui_wait_for 20 test -s answer.txt || fail "the program does not answer after relaxing"
gui_finish
echo "passed"
