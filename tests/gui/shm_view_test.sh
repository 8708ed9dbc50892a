#!/bin/bash
# The shared-memory child draws what the parent's lines load, both in its
# own event loop (-cel) and under the GLUT main loop: the view window is
# empty until `/load 3.1` comes through slot 1, and shows the knot after.
. "$(dirname "$0")/gui_lib.sh"

view_of_pair() {
  xdotool search --pid "$child" --name "^Quorvane \(shared memory\)$" 2>/dev/null | head -1
}
# Pixels of the middle of the view window's picture that differ from its
# corner pixel (the background).
drawn_pixels() {
  import -window "$(view_of_pair)" "$work/whole.png" 2>/dev/null || { echo 0; return; }
  convert "$work/whole.png" -gravity center -crop 50%x50%+0+0 +repage "$work/view.png"
  local corner
  corner=$(convert "$work/view.png" -format "%[pixel:p{0,0}]" info:)
  count=$(count_colour "$work/view.png" "$corner")
  read -r w h < <(identify -format "%w %h" "$work/view.png")
  echo $((w * h - count))
}
# The child is the process of the pair that owns the windows (timeout
# runs the parent, the parent forked the child).
child=""
find_child() {
  child=$(pgrep -P "$(pgrep -P $pair_pid | head -1)" 2>/dev/null | head -1)
  [ -n "$child" ] && [ -n "$(view_of_pair)" ]
}
knot_drawn() { [ "$(drawn_pixels)" -gt 2000 ]; }

for mode in -cel ""; do
  rm -f lines
  mkfifo lines
  timeout 60 "$program" -shm $mode <lines >pair.out 2>pair.err &
  pair_pid=$!
  exec 4>lines
  gui_wait_for 20 find_child || fail "no view window of the pair ($mode)"
  echo "|echo ready > ready.txt" >&4
  gui_wait_for 20 test -s ready.txt || fail "the child ran no line from the parent ($mode)"
  [ "$(drawn_pixels)" -lt 2000 ] || fail "the view shows something before the load ($mode)"
  echo "/load 3.1" >&4
  gui_wait_for 20 knot_drawn || fail "the view stayed empty after /load 3.1 ($mode): $(drawn_pixels) pixels drawn"
  echo "/quit" >&4
  exec 4>&-
  wait $pair_pid
  status=$?
  [ "$status" = 102 ] || fail "the pair ($mode) ended with $status, not 102"
  rm -f ready.txt
done
echo ok
