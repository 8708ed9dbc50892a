#!/bin/bash
# The Orb shader's colours cycle in time on their own: with every orb at
# its own phase the view changes between two pictures taken half a second
# apart with no command in between.  A time given as a word that is no
# number is refused and leaves the ages as they were.
source "$(dirname "$0")/gui_lib.sh"

gui_start
gui_type "load 3_1"
gui_type "glsl shader Orb"
gui_type "orb all hi 0.2"
gui_type "orb all lo 0.2"
gui_type "orb all in 0.3"
gui_type "orb all out 0.3"
gui_type "orb all age (0/1)"
sleep 1
gui_shot view one.png
sleep 0.5
gui_shot view two.png
[ "$(compare -metric AE one.png two.png null: 2>&1)" != 0 ] || fail "the orb colours did not change on their own"
gui_type "orb 3 age 0.5"
gui_type "orb all age random"
read_back "orb 3 info" info.txt
grep -q "^3: .* a 0.5," info.txt || fail "the age of orb 3 changed: $(cat info.txt)"
gui_finish
grep -qF " *** \`random' is no number: give a number or a range (LOW/HIGH), e.g. (0/9.32)" QVput.log ||
  fail "orb all age random was not refused"
echo "passed"
