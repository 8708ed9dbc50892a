#!/bin/bash
# SIGTERM, SIGHUP and SIGINT end `-nographics' cleanly, whether it waits
# for its next line on standard input or runs a command whose output goes
# to a file: the process ends with 128 + the signal's number, its private
# folder in /tmp is gone, and no part of the file is left (neither the
# file nor the new file it was being written into), and an old file a
# record file replaces stays as it was.  The program runs as a
# background job of this script, where the shell ignores SIGINT for it.
set -u
program=$1
resources=$2
source "$(dirname "${BASH_SOURCE[0]}")/held_program_lib.sh"
running() { kill -0 "$pid" 2>/dev/null; }
stopped() { ! running; }
has_folder() { compgen -G "/tmp/Quorvane-$pid-*" > /dev/null; }
writing() { compgen -G "napping.txt*" > /dev/null; }

# SIGNAL NUMBER | WHAT THE PROGRAM DOES WHEN IT COMES
rows='TERM 15 | waits
HUP 1 | waits
INT 2 | waits
TERM 15 | writes
HUP 1 | writes
INT 2 | writes'

while IFS='|' read -r signal doing; do
  read -r name number <<< "$signal"
  doing=${doing// /}
  rm -f input napping.txt*
  mkfifo input
  "$program" -nographics < input > out.txt 2>&1 &
  pid=$!
  # Held open, so that the program waits for more input rather than ending.
  exec 3> input
  [ "$doing" = writes ] && echo "nap 60 > napping.txt" >&3
  wait_for has_folder || fail "$name: no private folder made"
  [ "$doing" = writes ] && { wait_for writing || fail "$name: the redirected file was never opened"; }
  kill -s "$name" "$pid"
  wait_for stopped || fail "$name while it $doing: the program did not end"
  wait "$pid"
  status=$?
  [ "$status" = $((128 + number)) ] || fail "$name while it $doing: exit status $status"
  has_folder && fail "$name while it $doing: the private folder was left: $(ls -d /tmp/Quorvane-"$pid"-*)"
  writing && fail "$name while it $doing: left $(ls napping.txt*)"
  exec 3>&-
  pid=""
done <<< "$rows"
# A record file that stays open across commands (`data open`, `gauss
# open', `record') is written beside the old file: a signal while it is
# open leaves the old file as it was and nothing beside it.  (`record'
# takes a fresh name, kept-1.txt, beside an old kept.txt.)
has_new_file() { compgen -G "$1.~qv*" > /dev/null; }
# LINE | OLD FILE | THE FILE WRITTEN
records='data open kept.dat; data format "a record"; #5 data | kept.dat | kept.dat
gauss open kept.egc; torus 2 3; #5 gauss | kept.egc | kept.egc
record kept | kept.txt | kept-1.txt'
while IFS='|' read -r line file written; do
  file=${file// /}
  written=${written// /}
  echo "old contents" > "$file"
  rm -f input
  mkfifo input
  "$program" -nographics < input > out.txt 2>&1 &
  pid=$!
  exec 3> input
  echo "$line" >&3
  wait_for has_new_file "$written" || fail "$line: no new file beside $written"
  kill -s TERM "$pid"
  wait_for stopped || fail "$line: the program did not end"
  wait "$pid"
  [ "$(cat "$file")" = "old contents" ] || fail "$line: the old $file was changed"
  compgen -G "*.~qv*" > /dev/null && fail "$line: left $(ls ./*.~qv*)"
  [ -e kept-1.txt ] && fail "$line: left kept-1.txt"
  exec 3>&-
  pid=""
  rm -f "$file"
done <<< "$records"
[ $failed = 0 ] && echo "passed"
exit $failed
