#!/bin/bash
# Writes every mesh, patch, curve and volume export of a closed trefoil
# (and of a two-component link where the format takes several) and has the
# readers of each format check the files:
#   admesh      ascii and binary StL: the facet count, no edge fixed, no
#               backwards edge, a positive volume
#   assimp      OBJ
#   ezdxf       pfdxf, pgdxf, dxf and pdxf files and their entity counts
#   povray      renders a tiny scene that includes the .pov file
#   xmllint     JVX
#   mrcfile     MRC (permissive), shape and mode
set -u
program=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export QUORVANE_HOME=$resources HOME=$work
unset QUORVANE_PATH XDG_DATA_HOME
failed=0
fail() { echo "FAIL: $*"; failed=1; }
py=/usr/bin/python3

cat > run.qvs <<'QVS'
verbose = 0
torus 2 3 60
nsegments = 12
ncurve = 3
verbose = 1
stlout tref
stlout flavour binary
stlout trefb
stlout flavour ascii
objout tref
pfdxf tref
pgdxf trefpg
dxf trefmesh
pdxf trefpath
povray tref
jvxout tref
jvxout a&b<c
mrcout -size 60
mrcout tref
QVS
"$program" -nographics < run.qvs > out.txt 2>&1 || fail "the program failed: $(tail -5 out.txt)"
# The expected facet count comes from the program's own report.
facets=$(sed -n "s/.*ASCII StL data (\([0-9]*\) facets).*/\1/p" out.txt)
[ -n "$facets" ] || fail "no StL report: $(cat out.txt | tail -20)"

for f in tref.stl trefb.stl; do
  report=$(admesh "$f" 2>&1)
  n=$(echo "$report" | sed -n 's/^Number of facets *: *\([0-9]*\).*/\1/p' | head -1)
  [ "$n" = "$facets" ] || fail "$f: admesh counts $n facets, expected $facets"
  echo "$report" | grep -Eq '^Edges fixed *: *0$' || fail "$f: admesh fixed edges"
  echo "$report" | grep -Eq '^Backwards edges *: *0$' || fail "$f: backwards edges"
  vol=$(echo "$report" | sed -n 's/.*Volume *: *\([-0-9.e+]*\).*/\1/p' | head -1)
  awk -v v="$vol" 'BEGIN { exit !(v > 0) }' || fail "$f: volume $vol not positive"
done

assimp info tref.obj > assimp.txt 2>&1 || fail "assimp rejects tref.obj: $(tail -3 assimp.txt)"
grep -Eq '^Faces: *[1-9]' assimp.txt || fail "assimp finds no faces in tref.obj"

$py - <<'PY' || fail "ezdxf"
import sys, ezdxf
from collections import Counter
def types(name):
    return Counter(e.dxftype() for e in ezdxf.readfile(name).modelspace())
quads = 12 * 3 * 60
ok = True
t = types('tref.dxf');     ok &= t == Counter({'3DFACE': quads})
t2 = types('trefpg.dxf');  ok &= t2 == Counter({'POLYLINE': quads})
t3 = types('trefmesh.dxf'); ok &= t3 == Counter({'POLYLINE': 1})
t4 = types('trefpath.dxf'); ok &= t4 == Counter({'POLYLINE': 1})
mesh = list(ezdxf.readfile('trefmesh.dxf').modelspace())[0]
ok &= len(list(mesh.vertices)) == quads
path = list(ezdxf.readfile('trefpath.dxf').modelspace())[0]
ok &= len(list(path.vertices)) == 3 * 60
if not ok:
    print(t, t2, t3, t4)
    sys.exit(1)
PY

cat > scene.pov <<'POV'
#declare ksurf = texture { pigment { color rgb <1, 0.5, 0> } }
#include "tref.pov"
camera { location <0, 0, -40> look_at <0, 0, 0> }
light_source { <10, 10, -40> color rgb 1 }
POV
povray +Iscene.pov +W24 +H18 -D +Oscene.png > pov.txt 2>&1 || fail "povray: $(tail -5 pov.txt)"

xmllint --noout tref.jvx || fail "xmllint rejects tref.jvx"
xmllint --noout 'a&b<c.jvx' || fail "xmllint rejects the JVX file of a name with XML's reserved characters"

$py - <<'PY' || fail "mrcfile"
import warnings, mrcfile
warnings.simplefilter('ignore')
with mrcfile.open('tref.mrc', permissive=True) as m:
    assert m.data.shape == (60, 60, 60), m.data.shape
    assert int(m.header.mode) == 0
    assert int(m.data.max()) == 126 and int(m.data.min()) == -128
PY

[ $failed = 0 ] && echo "all readers accept the exports"
exit $failed
