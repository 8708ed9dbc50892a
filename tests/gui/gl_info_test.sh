#!/bin/bash
# GLinfo and glmatrix on a real GL window: start-up reports the GL strings
# on standard output (before the Command Window exists); GLinfo repeats
# them, with its limits those of the view window's frame buffer (asked for
# with a stencil and an accumulation buffer, which this Mesa gives with 8
# and 16 bits); glmatrix prints the camera's projection (60 degrees, near
# plane 1, far plane 28, a square window), the eye at (0, 0, 8) and the
# view rotation, here a quarter turn about z.
source "$(dirname "$0")/gui_lib.sh"

cat > gl.qvs <<'SCRIPT'
GLinfo > info.txt
GLinfo ext > ext.txt
GLinfo limits > limits.txt
rotate z 90
glmatrix > matrix.txt
exit force
SCRIPT
start_program -stencil -accum -start "<gl.qvs"
wait_for_exit 30 "the script did not end the program"

grep -E '^(OpenGL version|Vendor|Renderer): ' stdout.txt > startup.txt
[ "$(sed 's/: .*//' startup.txt | tr '\n' ' ')" = "OpenGL version Vendor Renderer " ] ||
  fail "start-up did not report the GL strings: $(cat stdout.txt)"
grep -q '^Renderer: llvmpipe' startup.txt || fail "not the renderer of this Mesa: $(cat startup.txt)"
grep -q '^Point sizes' stdout.txt && fail "start-up reported the limits too"
diff startup.txt info.txt || fail "GLinfo differs from the start-up report"

head -3 ext.txt | diff startup.txt - || fail "GLinfo ext does not begin with the GL strings"
sed -n 4p ext.txt | grep -q '^Extensions: .*GL_ARB_' || fail "no extensions: $(sed -n 4p ext.txt)"

head -3 limits.txt | diff startup.txt - || fail "GLinfo limits does not begin with the GL strings"
cat > limits.expected <<'TEXT'
draw buffer: 8 8 8 0 (bits in red, green, blue, alpha channels)
depth buffer: 24 bits,  stencil buffer: 8 bits
accumulation buffer: 16 16 16 16 (bits in red, green, blue, alpha channels)
use the command `GLinfo ext' to see supported extensions
TEXT
grep -E '^(draw|depth|accumulation|use) ' limits.txt | diff limits.expected - || fail "wrong frame-buffer limits"
grep -qE '^Point sizes from [0-9.]+ to [0-9.]+ with granularity [0-9.]+\.$' limits.txt || fail "no point sizes"
grep -qE '^Line widths from [0-9.]+ to [0-9.]+ with granularity [0-9.]+\.$' limits.txt || fail "no line widths"
grep -qE '^max texture size: [0-9]+,  max hardware lights: 8,  number aux buffers: [0-9]+$' limits.txt ||
  fail "no texture, light and aux-buffer limits"

cat > matrix.expected <<'TEXT'
Projection matrix:
1.7321 0.0000 0.0000 0.0000 
0.0000 1.7321 0.0000 0.0000 
0.0000 0.0000 -1.0741 -2.0741 
0.0000 0.0000 -1.0000 0.0000 

Viewing matrix:
1.0000 0.0000 0.0000 0.0000 
0.0000 1.0000 0.0000 0.0000 
0.0000 0.0000 1.0000 -8.0000 
0.0000 0.0000 0.0000 1.0000 

Rotation matrix:
0.0000 -1.0000 0.0000 0.0000 
1.0000 0.0000 0.0000 0.0000 
0.0000 0.0000 1.0000 0.0000 
0.0000 0.0000 0.0000 1.0000 

TEXT
diff matrix.expected matrix.txt || fail "wrong matrices"
echo "passed"
