#!/bin/bash
# `panel colmenu` adds entries to the "Colour scheme" menu of the control
# panel until it holds twenty; the twenty-first is refused.  (The -start
# script runs before the timed init script adds its own entries.)
source "$(dirname "$0")/gui_lib.sh"

{
  for i in $(seq 1 21); do echo "panel colmenu \"scheme $i\" \"echo $i\" >> log.txt"; done
  echo "exit force"
} > schemes.qvs
start_program -start "<schemes.qvs"
wait_for_exit 30 "the script did not end the program"
[ "$(grep -c 'Too many entries in menu' log.txt)" = 1 ] || fail "the limit: $(cat log.txt)"
[ "$(wc -l < log.txt)" = 1 ] || fail "complaints before the limit: $(cat log.txt)"
echo "passed"
