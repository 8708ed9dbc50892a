#!/bin/bash
# SIGTERM, SIGHUP and SIGINT end `-nographics' cleanly, whether it waits
# for its next line on standard input or runs a command whose output goes
# to a file: the process ends with 128 + the signal's number, its private
# folder in /tmp is gone, and no part of the file is left (neither the
# file nor the new file it was being written into).  The program runs as a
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
[ $failed = 0 ] && echo "passed"
exit $failed
