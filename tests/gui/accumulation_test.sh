#!/bin/bash
# -accum starts with an accumulation buffer in the view window: GLinfo
# finds it, `accbuffer hardware` switches to it and the buffer runs over
# the frames that follow; the command's report, its factors and its
# complaints go to files.  Without -accum the same request is refused and
# the emulation stays.
source "$(dirname "$0")/gui_lib.sh"

cat > acc.qvs <<'SCRIPT'
accbuffer > report1.txt
accbuffer hardware
accbuffer decay 0.9
accbuffer accum
accbuffer return 1.25
accbuffer on
if accbuffon then "echo on > on.txt"
accbuffer depth 0.5 > depth.txt
accbuffer > report2.txt
accbuffer maybe > bad.txt
accbuffer decay lots > badvalue.txt
accbuffer > report3.txt
accbuffer off
exit force
SCRIPT
start_program -accum -start "<acc.qvs"
wait_for_exit 30 "the script did not end the program"
grep -q '^enabling accumulation buffer$' stdout.txt || fail "-accum was not taken"
grep -q 'no accumulation buffer' stdout.txt && fail "the accumulation buffer was dropped"

printf 'using software accumulation buffer\naccbuff decay 1.000000\naccbuff accum 1.000000\naccbuff return 1.000000\n' |
  diff - report1.txt || fail "wrong first report"
printf 'using hardware accumulation buffer\naccbuff decay 0.900000\naccbuff accum 1.000000\naccbuff return 1.250000\n' |
  diff - report2.txt || fail "wrong report after the changes"
grep -q '^on$' on.txt || fail "accbuffon is not true"
grep -q 'current depth is 0.500000' depth.txt || fail "no depth: $(cat depth.txt)"
grep -q "unknown option \`maybe'" bad.txt || fail "no complaint for a bad option: $(cat bad.txt)"
grep -q "unknown option \`lots'" badvalue.txt || fail "no complaint for a bad factor: $(cat badvalue.txt)"
diff report2.txt report3.txt || fail "a bad factor changed the factors"

cat > soft.qvs <<'SCRIPT'
accbuffer hardware > refused.txt
accbuffer on
accbuffer > report.txt
exit force
SCRIPT
start_program -start "<soft.qvs"
wait_for_exit 30 "the second script did not end the program"
grep -q 'graphics has no hardware accumulation buffer' refused.txt || fail "hardware not refused: $(cat refused.txt)"
head -1 report.txt | grep -q '^using software accumulation buffer$' || fail "left the emulation: $(cat report.txt)"
echo "passed"
