#!/bin/bash
# require with graphics: the view window's size must match both numbers,
# the accumulation buffer words, a pending timed event, and an unsafe link
# that fails `safe' while `accbuff' passes.  Each require that can fail is
# in a small script of its own, so that the reading script goes on.
source "$(dirname "$0")/gui_lib.sh"

w() { name=$1; shift; printf '%s\n' "$@" 'echo reached > '"$name"'.reached' > "$name.qvs"; }
w size 'require winsize 1 1 > size.txt'
w accbuff 'require accbuff > accbuff.txt'
w hwaccbuff 'require hwaccbuff > hwaccbuff.txt'
w pending 'tfunction 5 "echo late"' 'require nopendingtfuncs > pending.txt'
w unsafe 'load crossed.txt' 'require accbuff safe ifnot "echo fallback > unsafe-fallback.txt"'
printf '%s\n' '0 0 0' '1 0 0' '1 1 0' '0 1 0' '0.5 -1 0' '0.5 1.2 0' > crossed.txt
printf '%s\n' '<size.qvs' '<accbuff.qvs' '<hwaccbuff.qvs' '<pending.qvs' '<unsafe.qvs' 'exit force' > first.qvs
start_program -start "<first.qvs"
wait_for_exit 30 "the first script did not end the program"

grep -q 'requires view window dimensions of 1x1, you have [0-9]*x[0-9]*' size.txt || fail "no size complaint: $(cat size.txt)"
[ -e size.reached ] && fail "a window size that does not match passed"
[ -e accbuff.reached ] || fail "accbuff failed with graphics"
[ -s accbuff.txt ] && fail "accbuff said something: $(cat accbuff.txt)"
grep -q 'Requires graphics hardware support for the accumulation buffer' hwaccbuff.txt ||
  fail "hwaccbuff without -accum: $(cat hwaccbuff.txt)"
[ -e hwaccbuff.reached ] && fail "hwaccbuff passed without -accum"
delay=$(sed -n 's/.*please try again in \([0-9.]*\) seconds.*/\1/p' pending.txt)
[ -n "$delay" ] || fail "no pending complaint: $(cat pending.txt)"
awk -v d="$delay" 'BEGIN { exit !(d > 3 && d <= 5) }' || fail "a delay of $delay for an event 5 s ahead"
[ -e pending.reached ] && fail "nopendingtfuncs passed with an event pending"
[ -e unsafe-fallback.txt ] || fail "an unsafe link passed \`safe'"
[ -e unsafe.reached ] && fail "the script went on after an unsafe link"

# The size it has, in both orders: only the right one passes.
read -r width height < <(sed -n 's/.*you have \([0-9]*\)x\([0-9]*\).*/\1 \2/p' size.txt)
w right "require winsize $width $height"
w swapped "require winsize $width $((height + 1)) > swapped.txt"
printf '%s\n' '<right.qvs' '<swapped.qvs' 'exit force' > second.qvs
start_program -start "<second.qvs"
wait_for_exit 30 "the second script did not end the program"
[ -e right.reached ] || fail "the window's own size ${width}x$height did not pass"
[ -e swapped.reached ] && fail "a height one too large passed"
grep -q "requires view window dimensions of ${width}x$((height + 1)), you have ${width}x$height" swapped.txt ||
  fail "wrong size complaint: $(cat swapped.txt)"
echo "passed"
