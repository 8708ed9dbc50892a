#!/bin/bash
# The files the desktop program writes under fixed names (the panel memo
# and guipref.qvs in ~/.Quorvane at the exit, the exhibit log of the
# demonstrations) are never written through a link planted in their place:
# the files the links name come through unchanged and the links stay.
source "$(dirname "$0")/gui_lib.sh"

mkdir -m 700 "$HOME/.Quorvane" elsewhere
for f in memo guipref exhibit; do echo "not to be written" > elsewhere/$f; done
ln -s "$work/elsewhere/memo" "$HOME/.Quorvane/cpanelMemo.qvs"
ln -s "$work/elsewhere/guipref" "$HOME/.Quorvane/guipref.qvs"
ln -s elsewhere/exhibit QVexhibit.log

cat > demos.qvs <<'SCRIPT'
demo Ndemos 2
tfunc 1 "exit force"
SCRIPT
start_program -start "<demos.qvs"
wait_for_exit 30 "exit force did not end the program"
for f in memo guipref exhibit; do
  [ "$(cat elsewhere/$f)" = "not to be written" ] || fail "written through the link to elsewhere/$f"
done
for l in "$HOME/.Quorvane/cpanelMemo.qvs" "$HOME/.Quorvane/guipref.qvs" QVexhibit.log; do
  [ -L "$l" ] || fail "$l is no longer the link"
done
echo "passed"
