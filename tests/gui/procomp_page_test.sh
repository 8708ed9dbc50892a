#!/bin/bash
# The ProComp simulator drives its mapped settings at every drawn frame:
# channel B reads 1, so `PCmap b cyl 1 0` gives cyl-rad (2.0 - 0.1) * 1 +
# 0.1 = 2.0, and channel A reads 0, so `PCmap a twist 2 0.5` gives twist
# 0.5.  `PCcom channels` builds the page's sliders once and points the
# four rows at the channels named.
source "$(dirname "$0")/gui_lib.sh"

cat > procomp.qvs <<'SCRIPT'
torus 2 3 40
PCmap b cyl 1 0
PCmap a twist 2 0.5
cyl-rad = 0.3
twist = 3
PCcom enable
disp t
tfunc 1 "disp t"
tfunc 2 "record pc; parameters cyl-rad; parameters twist; PCcom channels e f g h; PCcom disable; cyl-rad = 0.7"
tfunc 3 "parameters cyl-rad; exit force"
SCRIPT
start_program -start "<procomp.qvs"
wait_for_exit 30 "the script did not end the program"
grep -qx "cyl-rad = 2.000000" pc.txt || fail "cyl-rad did not follow channel B"
grep -qx "twist = 0.500000" pc.txt || fail "twist did not follow channel A"
grep -qx "cyl-rad = 0.700000" pc.txt || fail "the disabled simulator still set cyl-rad"
grep -q "Adding ProComp control panel objects." pc.txt || fail "the panel objects were not built"
grep -qx " mE  bE" stdout.txt || fail "row 1 was not pointed at channel E"
grep -qx " mH  bH" stdout.txt || fail "row 4 was not pointed at channel H"
echo "passed"
