#!/bin/bash
# The exit routine runs once with graphics: the windows that GLUT destroys
# while the process ends do not run it again, whether the program ends by
# a typed quit or by `exit force' in a script.  A record file, which every
# message reaches, shows the exit message once.  `demo closewin' destroys
# the Command Window without ending the program, and the exit closes the
# exhibit log that the demonstrations opened.
source "$(dirname "$0")/gui_lib.sh"

exit_messages() {
  grep -c "^Exiting Quorvane$" "$1"
}

# A typed quit in the Command Window.
gui_start
gui_type "record typed"
gui_type "echo typed lines run"
gui_finish
grep -qx "typed lines run" typed.txt || fail "the record file missed the typed line"
[ "$(exit_messages typed.txt)" = 1 ] || fail "a typed quit ran the exit routine $(exit_messages typed.txt) times"

# exit force from a script, after the demonstrations closed the windows.
cat > demos.qvs <<'SCRIPT'
record scripted
demo Ndemos 2
demo closewin
tfunc 0.5 "echo still running"
tfunc 1 "exit force"
SCRIPT
start_program -start "<demos.qvs"
wait_for_exit 30 "exit force did not end the program"
grep -qx "still running" scripted.txt || fail "demo closewin ended the program"
[ "$(exit_messages scripted.txt)" = 1 ] || fail "exit force ran the exit routine $(exit_messages scripted.txt) times"
grep -q "^Quorvane exhibit started at .* with 2 sequences\.$" QVexhibit.log || fail "no opening entry in the exhibit log"
grep -q "^Quorvane exhibit exited at  .* after .*\.$" QVexhibit.log || fail "the exit did not close the exhibit log"
grep -qx "0 demo sequences called." QVexhibit.log || fail "no statistics in the exhibit log"
echo "passed"
