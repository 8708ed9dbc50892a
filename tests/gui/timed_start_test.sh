#!/bin/bash
# A -start script schedules timed commands; they fire from the main loop in
# the order of their delays, not of their scheduling: a repeating event
# comes back until it is cancelled, an event of priority 100 survives the
# cancelling, and the last one ends the program.
source "$(dirname "$0")/gui_lib.sh"

cat > timed.qvs <<'SCRIPT'
tfunc 0.9 "echo third"
tfunc 0.3 "echo first"
tfunc 0.6 "echo second"
tfunc 0.2 "echo tick" 0 repeat 0.5
tfunc 1.2 "tfunc reset"
tfunc 1.4 "echo kept" 100
tfunc 1.6 "quit force" 100
SCRIPT
gui_run 30 -start "<timed.qvs"

grep -v '^tick$' QVput.log | grep -x -e first -e second -e third -e kept | tr '\n' ' ' > order.txt
[ "$(cat order.txt)" = "first second third kept " ] || fail "timed commands fired as: $(cat order.txt)"
ticks=$(grep -cx tick QVput.log)
[ "$ticks" -ge 2 ] && [ "$ticks" -le 3 ] || fail "the repeating event fired $ticks times, expected 2 or 3 before the reset"
# The reset also counts itself: it is pending until it has run.
grep -q "^2 timer events with priority less than 100 cancelled$" QVput.log || fail "the repeating event was not cancelled"
sed -n '/cancelled$/,$p' QVput.log | grep -qx tick && fail "the repeating event came back after the reset"
grep -q "^Exiting Quorvane$" QVput.log || fail "no exit message"
echo "passed"
