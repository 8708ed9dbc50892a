#!/bin/bash
# With graphics on, the satellites run the drawing pass of the open view
# window in the capturing mode and leave the view's drawing mode as it was;
# `align axes view` turns the view, not the beads: a circle in the plane
# x = 0 has its normal (x) as the axis of the largest moment, so the view's
# rows become (B, C, A) with A = +-x.
source "$(dirname "$0")/gui_lib.sh"

cat > sat.qvs <<'SCRIPT'
unknot 20 3
about y 90
align axes view > view.txt
viewmatrix > matrix.txt
cable > cable.txt
double > double.txt
exit force
SCRIPT
start_program -start "<sat.qvs"
wait_for_exit 30 "the script did not end the program"
grep -q '^Number of beads is 40\.$' cable.txt || fail "cable: $(cat cable.txt)"
grep -q "^cindex = 20, cflip = 0, v's = 20, a's = 20\.$" cable.txt || fail "cable capture: $(cat cable.txt)"
grep -q '^rotating the view only$' view.txt || fail "align axes view: $(cat view.txt)"
# The third row of the view rotation is the largest moment's axis, +-x.
sed -n 3p matrix.txt | grep -Eq '^% -?1\.000000 -?0\.000000 -?0\.000000$' || fail "view rows: $(cat matrix.txt)"
grep -q '^Number of beads is 80\.$' double.txt || fail "double: $(cat double.txt)"
echo "passed"
