#!/bin/bash
# The engine's page with graphics: its widgets at their places, the
# "over critical value" label shown only while z is above 0.2134, the run
# toggle without a knot, and the four resource scripts the first `bfacf`
# line schedules, which add their buttons without a complaint.
source "$(dirname "$0")/gui_lib.sh"

cat > first.qvs <<'EOF2'
bfacf init
panel set bfacf 0
panel info > p.txt
bfacf z 0.3
panel info > over.txt
bfacf z 0.2134
panel info > at.txt
bfacf z 0.2
tfunc 1.5 "panel set bfacf 3; panel info > load.txt; exit force"
EOF2
start_program -start "<first.qvs"
wait_for_exit 60 "the script did not end the program"

has() { grep -qF -- "$2" "$1.txt" || fail "$1: no \`$2' in: $(cat "$1.txt")"; }
lacks() { ! grep -qF -- "$2" "$1.txt" || fail "$1: \`$2' found"; }

has p 'BUTTON BFACF Basic/BFACF Basic at  (4.0, 275.0)'
has p 'SLIDER  z at  (4.0, 174.0), size (152.0, 10.0), panel 262144'
has p 'SLIDER  z at  (4.0, 30.0), size (152.0, 10.0), panel 262144'
has p 'SLIDER  p(+2) at  (4.0, 42.0)'
has p 'SLIDER  p(-2) at  (4.0, 66.0)'
has p 'BUTTON from z/from z at  (28.0, 78.0), size (25.0, 8.0), panel 262144'
has p 'BUTTON reduce/reduce at  (86.0, 78.0)'
has p 'SLIDER  step size at  (4.0, 102.0)'
has p 'BUTTON run/stop at  (33.0, 114.0), size (25.0, 8.0), panel 262144'
has p 'RADIO BUTTON  BFACF  at  (58.0, 126.7)'
has p 'BUTTON p-map/p-map at  (97.6, 4.0), size (27.2, 10.0), panel 1315089'
lacks p 'BFACF Fancy/'
lacks p 'over critical value'
has over 'BUTTON over critical value/over critical value at  (24.0, 27.7)'
lacks at 'over critical value'
# The Load subpanel's buttons come from its resource script.
has load 'BUTTON BFACF Load/BFACF Load at  (4.0, 275.0)'
has load 'BUTTON square/square at  (4.0, 240.0)'
! grep -q "bfacf/init" stdout.txt stderr.txt || fail "the scripts complained: $(grep "bfacf/init" stdout.txt stderr.txt)"
exit 0
