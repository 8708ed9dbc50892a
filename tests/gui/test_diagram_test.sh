#!/bin/bash
# `test diagram FILE' reads one line of the file per idle call, runs
# `diagram' on the knot and compares its code with the line's (the
# constructor is not installed here, so the knot stays the trefoil); a line
# without its two numbers complains and ends the test after that line, so
# the line after it is never read.
source "$(dirname "$0")/gui_lib.sh"

printf '3 1   -4, -6, -2\n5 2 nonsense\nno numbers here\n7 1   2 4\n' > codes.txt
cat > diagram.qvs <<'SCRIPT'
torus 2 3 60
test diagram codes.txt
tfunc 4 "exit force"
SCRIPT
start_program -start "<diagram.qvs"
wait_for_exit 40 "the diagram test did not let the program end"
grep -q "bad input" QVput.log || fail "the line without numbers was not refused"
# Line 1 holds the trefoil's code: it passes.  Line 2's target is empty,
# so it fails.
grep -q "^3 1: safe is" stderr.txt && fail "the trefoil's own code did not pass"
grep -q "^5 2: safe is [01]$" stderr.txt || fail "line 2 was not counted as a failure"
grep -q "^0 0: safe is" stderr.txt || fail "the refused line was not finished"
grep -q "^7 1:" stderr.txt && fail "the test read on after the refused line"
echo "passed"
