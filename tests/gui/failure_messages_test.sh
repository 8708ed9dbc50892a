#!/bin/bash
# With graphics the reasons that also go to standard error reach the
# Command Window (its log): the BFACF engine's "bad increment" for a link
# off the lattice and the ZANGLE lookup line; the lookat and 4-D display
# notes too.  Standard error keeps its own copies.  A redirection after
# `rotate dir' and `txt' captures the output instead of being read as
# words.
source "$(dirname "$0")/gui_lib.sh"

cat > first.qvs <<'EOF2'
load 3_1
bfacf load
ZANGLE (7/3)
lookat 1 2 3
4doptions display p 1
rotate dir 1 1 1 > dir.txt
txt bead 3 hello > txt.txt
txt list > list.txt
translate 40 0 0
bfacf centre
echo \cbeadx > x.txt
exit force
EOF2
start_program -start "<first.qvs"
wait_for_exit 60 "the script did not end the program"
has() { grep -qF -- "$1" QVput.log || fail "no \`$1' in the Command Window"; }
has " *** bad increment of (0, 0, 0) seen at bead #2: the BFACF engine takes links of unit lattice steps only"
has "(7/3) -> 7 3, "
has " *** no knot for the fraction 7/3 in the current fraction table"
has " *** lookat needs nine numbers: eye x y z, centre x y z, up x y z (3 given)"
has "The 4-D scene is shown in the 4-D drawing mode only"
grep -qF "bad increment of (0, 0, 0) seen at bead #2" stderr.txt || fail "standard error lost the bad increment"
# A redirection's words are no arguments: no up axis `>', no text `>'.
! grep -qF "unknown axis" QVput.log || fail "rotate dir took > as its up axis"
[ -e dir.txt ] || fail "rotate dir > dir.txt wrote no file"
grep -qF ">hello<" list.txt || fail "no text hello: $(cat list.txt)"
! grep -qF ">><" list.txt || fail "the text took the redirection: $(cat list.txt)"
# A bare `bfacf centre' brings the link back and says how to keep it there.
has "The knot is centred once; \`bfacf centre on' centres it after every step."
echo "passed"
