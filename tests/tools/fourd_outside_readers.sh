#!/bin/bash
# The spun exports read back by outside readers, against a rotation and
# projection done here in Python from the spin-segment file's corners:
#   ezdxf     spface (3DFACE) under orthographic, perspective and Hopf
#             images with R = M2 M1 M0 in three planes that share axes
#             (so they do not commute), and the spdxf polygon mesh in both
#             layouts
#   spsdl     the SDL patch's control points in the writer's order
#   gs        psout of the 4-D view (the old method's quads and spin plane),
#             in every psmode (a curve psmode writes shaded patches), each
#             rendered with ink on the page
#   spin4d    QV-cons-spin4d's file equals this test's own square-to-disk
#             map, for 20 x 10 and 12 x 12 cells; its reply and statuses,
#             and through `construct`
set -u
program=$1
resources=$2
constructors=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export QUORVANE_HOME=$resources HOME=$work
unset QUORVANE_PATH XDG_DATA_HOME
failed=0
fail() { echo "FAIL: $*"; failed=1; }
py=/usr/bin/python3

cat > run.qvs <<'QVS'
unknot 12
4dss = 8
splane 0 6 20
4dplane 0 0 1
4dplane 1 1 3
4dplane 2 0 2
4deye = 30
4dto3d orthographic
spin 30 50 70
ssave ortho
spface ortho
spdxf mesh
spdxf plain 1
spsdl patch
4dto3d perspective
spin 30 50 70
spface persp
4dto3d hopf
spin 30 50 70
spface hopf
4dto3d perspective
psmode = 0
psout fourd
psoption texture tex.pgm
QVS
printf 'P5\n2 2\n255\n\001\200\100\377' > tex.pgm
psmodes="0 1 2 3 4 5 10 11 13 30 40 41 42 43 44 45 100"
for m in $psmodes; do printf 'psmode = %s\npsout fourd-%s\n' "$m" "$m" >> run.qvs; done
"$program" -nographics < run.qvs > out.txt 2>&1 || fail "the program failed: $(cat out.txt)"

$py - <<'PY' || fail "spun exports"
import math, re, struct, sys
import ezdxf

def corners(name):
    data = open(name, "rb").read()
    assert data[:4] == b"QV4D"
    count = struct.unpack(">i", data[4:8])[0]
    assert len(data) == 8 + 64 * count
    v = struct.unpack(">%df" % (16 * count), data[8:])
    return [[v[16 * r + 4 * k: 16 * r + 4 * k + 4] for k in range(4)] for r in range(count)]

def plane(a, b, t):
    m = [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]
    m[a][a] = m[b][b] = math.cos(t)
    m[a][b] = math.sin(t)
    m[b][a] = -math.sin(t)
    return m

def mul(A, B):
    return [[sum(A[i][k] * B[k][j] for k in range(4)) for j in range(4)] for i in range(4)]

rad = math.pi / 180
R = mul(plane(0, 2, 70 * rad), mul(plane(1, 3, 50 * rad), plane(0, 1, 30 * rad)))

def image(p, mode):
    q = [sum(R[i][k] * p[k] for k in range(4)) for i in range(4)]
    if mode == "ortho":
        return q[:3]
    if mode == "persp":
        f = 30 / (30 - q[3])
        return [q[0] * f, q[1] * f, q[2] * f]
    return [2 * (q[0] * q[1] + q[2] * q[3]), 2 * (q[0] * q[3] - q[1] * q[2]),
            q[0] ** 2 + q[2] ** 2 - q[1] ** 2 - q[3] ** 2]

def close(a, b, tol=2e-3):
    return all(abs(x - y) <= tol * max(1.0, abs(y)) for x, y in zip(a, b))

records = corners("ortho.4ds")
N = 8
m = len(records) // N
assert m == 6, m
for mode in ("ortho", "persp", "hopf"):
    faces = [e for e in ezdxf.readfile(mode + ".dxf").modelspace() if e.dxftype() == "3DFACE"]
    assert len(faces) == len(records), (mode, len(faces))
    for r, f in zip(records, faces):
        got = [list(f.dxf.get("vtx%d" % k)) for k in range(4)]
        for k in range(4):
            assert close(got[k], image(r[k], mode)), (mode, got[k], image(r[k], mode))

# spdxf: the arc's first bead at every step, then p1 of every record
# (option 0); p1 of every record alone (option 1).
images = [[image(c, "ortho") for c in r] for r in records]
layouts = {"mesh": [images[0][0]] * N + [im[1] for im in images],
           "plain": [im[1] for im in images]}
for name, want in layouts.items():
    meshes = [e for e in ezdxf.readfile(name + ".dxf").modelspace() if e.dxftype() == "POLYLINE"]
    assert len(meshes) == 1, name
    mesh = meshes[0]
    got = [list(v.dxf.location) for v in mesh.vertices]
    assert len(got) == len(want), (name, len(got), len(want))
    assert (mesh.dxf.m_count, mesh.dxf.n_count) == (len(want) // N, N) or \
           (mesh.dxf.n_count, mesh.dxf.m_count) == (len(want) // N, N), (mesh.dxf.m_count, mesh.dxf.n_count)
    for g, w in zip(got, want):
        assert close(g, w), (name, g, w)

# spsdl: U = m + 1 columns, V = N rows; grid point (row k, column 0) the
# first bead at step k, (k, j + 1) p1 of record j N + k; each written row
# is one column through the N steps and three more, wrapping.
U = m + 1
grid = [None] * (U * N)
for k in range(N):
    grid[k * U] = images[k][0]
    for j in range(m):
        grid[k * U + j + 1] = images[j * N + k][1]
text = open("patch.sdl").read()
assert text.startswith("patch SpunKnot ("), text[:40]
assert "shader = ( SpunKnotShader )" in text
cvs = [[float(x) for x in t] for t in re.findall(r"cv\(\( (\S+), (\S+), (\S+)\), \S+\)", text)]
want = [grid[(r % N) * U + a] for a in range(U) for r in range(N + 3)]
assert len(cvs) == len(want), (len(cvs), len(want))
for g, w in zip(cvs, want):
    assert close(g, w), (g, w)
PY

gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage fourd.eps > gs.txt 2>&1 || fail "gs on the 4-D view: $(head -5 gs.txt)"
grep -q "SpinPlane0x" fourd.eps || fail "the 4-D view lacks its spin plane"
for m in $psmodes; do
  gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pgmraw -r18 -sOutputFile=fourd-$m.pgm fourd-$m.eps > gs.txt 2>&1 ||
    fail "gs on the 4-D view in psmode $m: $(head -3 gs.txt)"
  $py - fourd-$m.pgm <<'PY' || fail "the 4-D view in psmode $m drew nothing"
import sys
data = open(sys.argv[1], "rb").read()
lines = [l for l in data.split(b"\n", 4)[:4] if not l.startswith(b"#")]
w, h = map(int, lines[1].split())
pixels = data[-w * h:]
sys.exit(0 if sum(1 for p in pixels if p < 200) > 20 else 1)
PY
done

# The spin-surface constructor.
spin4d=$constructors/QV-cons-spin4d
for cells in "20 10" "12 12" ""; do
  reply=$("$spin4d" "$work/s4d" 0 $cells)
  status=$?
  [ "$status" = 1 ] || fail "QV-cons-spin4d $cells: status $status"
  [ "$reply" = "$(printf '%% Quorvane\nsload %s' "$work/s4d")" ] || fail "QV-cons-spin4d reply: $reply"
  $py - "$work/s4d" $cells <<'PY' || fail "QV-cons-spin4d $cells: file"
import cmath, math, struct, sys
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 12
cols = int(sys.argv[3]) if len(sys.argv) > 3 else rows
K = 1.854074677

def disk(s, t):
    z = K * cmath.exp(1j * math.pi / 4) * complex(s, t)
    p = 1 / z ** 2 + 0.2 * z ** 2 + (16 / 1200) * z ** 6
    q = 1 / p
    a = cmath.phase(q)
    if a >= math.pi:
        a = -math.pi
    w = math.sqrt(abs(q)) * cmath.exp(1j * a / 2)
    return (w.real / 2, w.imag / 2)

def lift(x, y):
    th, ph = math.pi * math.hypot(x, y), math.atan2(y, x)
    u, v, w = math.sin(th) * math.cos(ph), math.sin(th) * math.sin(ph), math.cos(th)
    return (10 * v * w, 10 * u * w, 10 * u * v, 10 * (u * u + 2 * v * v + 3 * w * w) - 20)

out = []
for i in range(cols):
    a = -0.5 + i / cols
    for j in range(rows):
        b = -0.5 + j / rows
        lo_s, hi_s = a + 1 / (7 * cols), a + 1 / cols - 1 / (7 * cols)
        lo_t, hi_t = b + 1 / (7 * rows), b + 1 / rows - 1 / (7 * rows)
        c = [disk(lo_s, lo_t), disk(lo_s, hi_t), disk(hi_s, hi_t), disk(hi_s, lo_t)]
        right = sum(p[0] > 0 for p in c)
        up = sum(p[1] > 0 for p in c)
        if right < 2:
            continue
        if right == 2 and up >= 1:
            c = [(-x, -y) if y < 0 else (x, y) for x, y in c]
        out += [lift(x, y) for x, y in c] + [lift(-x, -y) for x, y in c]
want = b"QV4D" + struct.pack(">i", len(out) // 4) + b"".join(struct.pack(">4f", *p) for p in out)
got = open(sys.argv[1], "rb").read()
expected = {(20, 10): 400, (12, 12): 288}.get((rows, cols))
if expected is not None:
    assert len(out) // 4 == expected, len(out) // 4
assert len(got) == len(want), (len(got), len(want))
# The program and this map may round a last bit apart.
g = struct.unpack(">%df" % ((len(got) - 8) // 4), got[8:])
w = struct.unpack(">%df" % ((len(want) - 8) // 4), want[8:])
assert got[:8] == want[:8]
assert all(abs(x - y) <= 1e-5 * max(1, abs(y)) for x, y in zip(g, w)), max(abs(x - y) for x, y in zip(g, w))
PY
done
"$spin4d" "$work/no/such/folder/s4d" 0 > reply.txt 2> err.txt
status=$?
[ "$status" = $((1022 % 256)) ] || fail "an unwritable file: status $status"
[ "$(cat reply.txt)" = "% Quorvane" ] || fail "an unwritable file: reply $(cat reply.txt)"
grep -qx "Can't open file for write!" err.txt || fail "an unwritable file: $(cat err.txt)"
# The program's own home (beside the executable) holds the constructors.
printf 'construct spin4d 20 10\nssave through-construct\n' | env -u QUORVANE_HOME "$program" -nographics > construct.txt 2>&1
grep -q "Data loaded from file" construct.txt || fail "construct spin4d: $(cat construct.txt)"
size=$(stat -c %s through-construct.4ds 2>/dev/null || echo 0)
[ "$size" = $((8 + 64 * 400)) ] || fail "construct spin4d: $size bytes"
exit $failed
