#!/bin/bash
# `animate` in the real program: sweeps in steps set the exact values and
# draw a frame for each, and a 2 s tween at tincr 1/25 draws about 50
# frames, counted by the frame command it runs after each one.
source "$(dirname "$0")/gui_lib.sh"

cat > anim.qvs <<'SCRIPT'
unknot
verbose = 3
animate cyl-rad 0.1 0.5 5
animate cyl-rad 0.1 1.0 3 log
verbose = 0
parameters cyl-rad
animate keyframe 0
cyl-rad = 0.3
animate keyframe 1
animate tincr 1/25
animate command "echo tick"
animate tween 0 1 2
parameters cyl-rad
quit force
SCRIPT
gui_run 60 -start "<anim.qvs"
grep "^Step #" QVput.log > steps.txt
cat > expected.txt <<'STEPS'
Step #1 (0.00):  cyl-rad = 0.100000
Step #2 (0.25):  cyl-rad = 0.200000
Step #3 (0.50):  cyl-rad = 0.300000
Step #4 (0.75):  cyl-rad = 0.400000
Step #5 (1.00):  cyl-rad = 0.500000
Step #1 (0.00):  cyl-rad = 0.100000
Step #2 (0.50):  cyl-rad = 0.316228
Step #3 (1.00):  cyl-rad = 1.000000
STEPS
diff expected.txt steps.txt || fail "the sweep steps"
grep -x "cyl-rad = 1.000000\|cyl-rad = 1" QVput.log >/dev/null || fail "the log sweep did not end at its stop value"
ticks=$(grep -c -x "tick" QVput.log)
[ "$ticks" -ge 49 ] && [ "$ticks" -le 52 ] || fail "a 2 s tween at tincr 1/25 drew $ticks frames"
# The last frame is drawn at most one tincr before the end: the radius
# (1 at key frame 0, 0.3 at key frame 1) is then within 0.7 / 50 of 0.3.
last=$(grep "^cyl-rad = " QVput.log | tail -1 | cut -d' ' -f3)
awk -v r="$last" 'BEGIN { exit !(r >= 0.3 && r <= 0.3141) }' || fail "the tween ended at radius $last"
echo "passed"
