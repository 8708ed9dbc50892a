#!/bin/bash
# `panel colmenu` adds entries to the "Colour scheme" menu of the control
# panel until it holds twenty; every further entry is refused.  The lines
# run a second after start, when the start-up script interface/init.qvs
# has added its own entries.
source "$(dirname "$0")/gui_lib.sh"

init_entries=$(grep -c '^panel colmenu' "$resources/resource/interface/init.qvs")
{
  for i in $(seq 1 21); do echo "panel colmenu \"scheme $i\" \"echo $i\" >> log.txt"; done
  echo "exit force"
} > schemes.qvs
echo 'tfunc 1 "<schemes.qvs"' > start.qvs
start_program -start "<start.qvs"
wait_for_exit 30 "the script did not end the program"
refused=$((init_entries + 21 - 20))
[ "$(grep -c 'Too many entries in menu' log.txt)" = "$refused" ] || fail "expected $refused refusals: $(cat log.txt)"
[ "$(wc -l < log.txt)" = "$refused" ] || fail "other complaints: $(cat log.txt)"
echo "passed"
