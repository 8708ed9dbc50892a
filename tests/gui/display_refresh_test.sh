#!/bin/bash
# `display refresh 3` called six times posts a redisplay of the view at the
# first and the fourth call: posting marks the view dirty, which is cleared
# before each call here, and nothing draws between the lines of the script.
source "$(dirname "$0")/gui_lib.sh"

{
  echo "unknot"
  for i in 1 2 3 4 5 6; do
    echo "dirty = 0"
    echo "display refresh 3"
    echo "parameters dirty"
  done
  # A limit of 0 frames a second removes the limit: the next display is at once.
  echo "display limit 0"
  echo "display"
  echo "echo drawn after the limit"
  echo "quit force"
} > refresh.qvs
gui_run 60 -start "<refresh.qvs"
grep -x "dirty = true\|dirty = false" QVput.log | tr '\n' ' ' > seen.txt
[ "$(cat seen.txt)" = "dirty = true dirty = false dirty = false dirty = true dirty = false dirty = false " ] ||
  fail "redisplays posted: $(cat seen.txt)"
grep -x "drawn after the limit" QVput.log >/dev/null || fail "display after a limit of 0"
echo "passed"
