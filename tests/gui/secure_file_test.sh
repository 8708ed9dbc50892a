#!/bin/bash
# A loaded file's command section runs in secure mode, and so do the lines
# it leaves to run later: a timed event and a key binding of the view
# window that would start a shell are refused when they run, while a key
# the user binds afterwards runs its shell line.
source "$(dirname "$0")/gui_lib.sh"

# A native file of one component of three beads at the origin whose COMM
# section holds the line given.
native_file() {
  printf 'Quorvane 1.0  \f\n'
  printf 'comp'
  printf 'LOCF\0\0\0\044'
  head -c 36 /dev/zero
  printf 'COMM\0\0\0'
  printf "\\$(printf '%03o' ${#1})"
  printf '%s' "$1"
  printf 'endf\n\n\n\n'
}
native_file 'tfunc 0.01 ".touch timed.txt"' > timed.k
native_file 'bindkey j ".touch bound.txt"' > bound.k
cat > start.qvs <<'SCRIPT'
load timed.k
load bound.k
bindkey k ".touch own.txt"
.touch started.txt
SCRIPT

gui_start -start "<start.qvs"
gui_wait_for 20 test -f started.txt || fail "the start-up script did not run"
view=$(window_id view)
xdotool windowfocus --sync "$view"
xdotool key j k
gui_wait_for 20 test -f own.txt || fail "the user's own key binding did not run"
gui_finish
[ -e timed.txt ] && fail "the file's timed event started a shell"
[ -e bound.txt ] && fail "the file's key binding started a shell"
refusals=$(grep -c "program start refused: a loaded file's commands start no programs" QVput.log)
[ "$refusals" = 2 ] || fail "$refusals refusals, expected 2 (the timed event and the key)"
echo "passed"
