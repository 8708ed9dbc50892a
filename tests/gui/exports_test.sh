#!/bin/bash
# Exports with graphics: the mesh exports run through the view window's
# display routine on a real window and write the same files as without
# graphics, also while the view is drawn as an anaglyph (once per eye).
source "$(dirname "$0")/gui_lib.sh"

cat > make.qvs <<'QVS'
verbose = 0
unknot 7 3
nsegments = 6
ncurve = 2
smart = 0
draw cnormal
stlout mesh
objout mesh
pfdxf mesh
kpath mesh.path
QVS
printf '%s\n' '<make.qvs' 'anaglyph on' 'pfdxf stereo' 'anaglyph off' 'echo done > done.txt' > first.qvs
mkdir -p plain
(cd plain && HOME=$work "$program" -nographics < ../make.qvs > out.txt 2>&1) || fail "the run without graphics failed"

start_program -start "<first.qvs"
gui_wait_for 20 window_exists view || fail "the view window did not open"
gui_wait_for 20 test -e done.txt || fail "the exports did not finish"
for f in mesh.stl mesh.obj mesh.dxf mesh.path; do
  [ -s "$f" ] || fail "no $f with graphics"
  cmp -s "$f" "plain/$f" || fail "$f with graphics differs from the one without"
done
cmp -s stereo.dxf plain/mesh.dxf ||
  fail "the anaglyph view wrote $(grep -c 3DFACE stereo.dxf) faces, without graphics $(grep -c 3DFACE plain/mesh.dxf)"
gui_wait_for 10 command_window_drawn || fail "the Command Window is not drawn"
gui_finish
echo "passed"
