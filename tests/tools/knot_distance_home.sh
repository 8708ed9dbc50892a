#!/bin/bash
# The knot-distance files and scenes as a fresh installation has them: the
# program with its own home (the build tree's, laid out as installed) and a
# new user's HOME, without graphics.  `tsolver rpath 5 3' grows the tree
# 5/3 -> 1/1, `tsolver rpath 7 1' reaches the unknot from the uncompressed
# file too, `tsolver 3drpath shortest 1 1 5 1' builds the flat graph of the
# 8 knots between the unknot and 5/1 (16 edges of 2 beads) and
# `tsolver 3drpath 11 5' the reaction-path graph of the first 11 knots (20
# edges of 5 beads).
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export HOME=$work
unset QUORVANE_HOME
fail() { echo "FAILED: $*"; exit 1; }

cat > in.qvs <<'EOF2'
Debug = 1
tsolver rpath 5 3
Debug = 0
echo ---- shortest
tsolver 3drpath shortest 1 1 5 1
length
echo ---- rpath11
tsolver 3drpath 11 5
length
echo ---- uncompressed
tsolver tdist uncomp
Debug = 1
tsolver rpath 7 1
exit
EOF2
timeout 120 "$program" -nographics < in.qvs > out.txt 2> err.txt || fail "status $?: $(tail -5 err.txt)"
! grep -q "Can't\|not found" out.txt || fail "$(grep "Can't\|not found" out.txt)"
grep -q "Using \`.*/basic/tDistvalues3.dat.gz' as the distances file." out.txt || fail "no compressed file"
grep -qx "5/3: 1/1: " out.txt || fail "tree of 5/3: $(grep -A3 'Reaction pathway' out.txt)"
section() { sed -n "/---- $1\$/,/---- [a-z0-9]*\$/p" out.txt; }
[ "$(section shortest | grep -c '^#[0-9]*: Nb 2 ')" = 16 ] || fail "shortest paths: $(section shortest | tail -3)"
[ "$(section rpath11 | grep -c '^#[0-9]*: Nb 5 ')" = 20 ] || fail "reaction paths: $(section rpath11 | tail -3)"
grep -q "Using \`.*/basic/tDistvalues3.dat' as the distances file." out.txt || fail "no uncompressed file"
grep -q "^finding children of 1/1 (0 xings) unknot" out.txt || fail "7/1 did not reach the unknot"
echo "passed"
