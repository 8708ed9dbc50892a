#!/bin/bash
# The files the desktop program writes under fixed names (the panel memo
# and guipref.qvs in ~/.Quorvane at the exit, the exhibit log of the
# demonstrations, the 4-D view's wire-frame page spun-knot.ps) are never
# written through a link planted in their place:
# the files the links name come through unchanged and the links stay.
source "$(dirname "$0")/gui_lib.sh"

mkdir -m 700 "$HOME/.Quorvane" elsewhere
for f in memo guipref exhibit spun; do echo "not to be written" > elsewhere/$f; done
ln -s "$work/elsewhere/memo" "$HOME/.Quorvane/cpanelMemo.qvs"
ln -s "$work/elsewhere/guipref" "$HOME/.Quorvane/guipref.qvs"
ln -s elsewhere/exhibit QVexhibit.log
ln -s elsewhere/spun spun-knot.ps

# Colour style 102 writes the page at the next drawing of the spun surface.
cat > spun.qvs <<'SCRIPT'
unknot 20 3; splane 0 10; spin 30 20 10
4dsm = 102
tfunc 3 "exit force"
SCRIPT
start_program -nomonitor -start "<spun.qvs"
wait_for_exit 30 "exit force did not end the program"
grep -q "spun-knot.ps' is not a regular file, not written" stdout.txt || fail "no complaint: $(cat stdout.txt)"

cat > demos.qvs <<'SCRIPT'
demo Ndemos 2
tfunc 1 "exit force"
SCRIPT
start_program -start "<demos.qvs"
wait_for_exit 30 "exit force did not end the program"
for f in memo guipref exhibit spun; do
  [ "$(cat elsewhere/$f)" = "not to be written" ] || fail "written through the link to elsewhere/$f"
done
for l in "$HOME/.Quorvane/cpanelMemo.qvs" "$HOME/.Quorvane/guipref.qvs" QVexhibit.log spun-knot.ps; do
  [ -L "$l" ] || fail "$l is no longer the link"
done
echo "passed"
