#!/bin/bash
# The pictures of `psout` checked by Ghostscript (tests/export/ps_picture_check.py):
# every psmode and writer (with clip, frame, background, title and the
# crossing marks too) gives a file that Ghostscript draws without an
# error, inside its bounding box and not blank; at the crossings of torus
# knots the painter's order is right (the string modes and the colour
# modes); the old method's picture in psmode 1 matches the array method's.
# Runs without graphics; skipped (77) without gs or python3.
set -u
program=$1
resources=$2
for tool in gs python3 compare; do
  command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
check=$(cd "$(dirname "$0")/../export" && pwd)/ps_picture_check.py
work=$(mktemp -d)
trap '[ -n "${PS_KEEP:-}" ] && cp -r "$work" "$PS_KEEP"; rm -rf "$work"' EXIT
cd "$work" || exit 2
export HOME=$work QUORVANE_HOME=$resources
fail() { echo "FAILED: $*"; exit 1; }

python3 -c '
import sys
w, h = 24, 16
sys.stdout.buffer.write(b"P5\n# texture\n%d %d\n255\n" % (w, h) + bytes((x * 10 + y * 7) % 256 for y in range(h) for x in range(w)))
' > tex.pgm

cat > pictures.qvs <<'QVS'
torus 2 3
psxing = 1
psout m40
psmode = 41
psout m41
psmode = 42
psout m42
psmode = 43
psout m43
torus 2 4
psmode = 44
psout m44
psmode = 45
psout m45
psmargin = 1
nsegments = 8
ncurve = 2
psmode = 13
psout m13
torus 2 3
psmode = 0
psout m0
psmode = 1
psout m1
psmode = 2
psout m2
psmode = 3
psout m3
psmode = 4
psout m4
psmode = 5
psout m5
psmode = 10
psout m10
psmode = 11
psout m11
psoption texture tex.pgm
psmode = 30
psout m30
psmode = 100
psout m100
psmode = 1
psold = 1
psout old1
psold = 0
psmode = 42
psold = 1
psout old42
psold = 0
psmode = 1
psxing = 2
pszinfo = 1
pshollow = 0.3
psoption clip circle 1.1
psoption frame path
psoption fancy draw 31
psoption fancy bbox yellow
psoption name
name Trefoil (left)
psout fancy
psoption clip off
psoption frame off
psoption fancy draw 1
pszinfo = 0
pshollow = 0
psxing = 1
psclusters = 1
glue 0 1
psout clusters
psclusters = 0
mode b
psout balls
mode bc
psout both 0.3
exit
QVS
"$program" -nographics < pictures.qvs > stdout.txt 2> stderr.txt || fail "the run failed: $(tail -5 stdout.txt)"

for f in m40 m41 m42 m43 m44 m45 m13 m0 m1 m2 m3 m4 m5 m10 m11 m30 m100 old1 old42 fancy clusters balls both; do
  [ -f $f.eps ] || fail "$f.eps was not written"
  case $f in
    m40) mode=strings ;;
    m44|m45|m13) mode=colour ;;
    fancy) mode=nobox ;;
    *) mode= ;;
  esac
  if [ "$mode" = nobox ]; then
    out=$(python3 "$check" $f.eps --nobox) || fail "$f.eps: $out"
  elif [ -n "$mode" ]; then
    out=$(python3 "$check" $f.eps --crossings $mode) || fail "$f.eps: $out"
  else
    out=$(python3 "$check" $f.eps) || fail "$f.eps: $out"
  fi
done
grep -q "^% psmode = 30" m30.eps || fail "the texture was not used"
grep -q "Reading PGM file 16 rows by 24 cols (384 pixels)." stdout.txt || fail "no texture message"
# T(2,3): three crossing lines of one sign.
[ "$(grep -c ' -1 crossing ' m40.eps)" = 3 ] || fail "T(2,3) crossing lines: $(grep -c crossing m40.eps)"

# The old method draws the same picture in psmode 1.
for f in old1 m1; do
  gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=ppmraw -r72 -sOutputFile=$f.ppm $f.eps || fail "render $f"
done
differ=$(compare -metric AE -fuzz 20% old1.ppm m1.ppm null: 2>&1)
[ "${differ%% *}" -lt 400 ] 2>/dev/null || fail "old and array pictures differ in $differ pixels"
grep -q "^% psmode = 1$" old1.eps || fail "old1 header"
echo "ok"
