#!/bin/bash
# With graphics `go` only starts a run: the relaxation steps happen in the
# idle callback of the relaxing mode, between events of the main loop, and
# the run hands the view back to the viewing mode when its steps are done.
source "$(dirname "$0")/gui_lib.sh"

cat > relax.qvs <<'SCRIPT'
unknot
iteration = 0
go 5
parameters iteration
tfunc 2 "parameters iteration"
tfunc 2.2 "quit force"
SCRIPT
gui_run 30 -start "<relax.qvs"
grep -x "iteration = [0-9]*" QVput.log | tr '\n' ' ' > counts.txt
[ "$(cat counts.txt)" = "iteration = 0 iteration = 5 " ] || fail "iterations before and after the run: $(cat counts.txt)"
echo "passed"
