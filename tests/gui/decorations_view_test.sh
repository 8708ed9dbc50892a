#!/bin/bash
# The view decorations in the real view window, written by `imgout' and
# read back: the sky box about the eye (the front face ahead, the back face
# after a half turn of the view, the left face after a quarter turn), the
# background image behind everything (red on its left half, green on its
# right) until an image that cannot be read takes it away, the clip plane keeping the knot's half x >= 0 on the side where
# the view puts it, and the fps readout in `cole' at `ipos'.
source "$(dirname "$0")/gui_lib.sh"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }

python3 - <<'PY'
faces = {"up": (255, 0, 0), "dn": (0, 255, 0), "bk": (0, 0, 255), "ft": (255, 255, 0), "lf": (0, 255, 255),
         "rt": (255, 0, 255)}
for name, colour in faces.items():
    open(name + ".ppm", "wb").write(b"P6\n16 16\n255\n" + bytes(colour) * 256)
row = bytes((255, 0, 0)) * 32 + bytes((0, 255, 0)) * 32
open("pic.ppm", "wb").write(b"P6\n64 48\n255\n" + row * 48)
PY

cat > decorations.qvs <<'SCRIPT'
special skybox
display
imgout sky_front.ppm
viewmatrix -1 0 0 0 1 0
display
imgout sky_back.ppm
viewmatrix 0 0 -1 0 1 0
display
imgout sky_left.ppm
viewmatrix 1 0 0 0 1 0
special
3doptions bgimage pic 0 background
display
imgout background.ppm
3doptions bgimage nothing-here 0
background = #203040
torus 2 3 91
clipplane normal 1 0 0
clipplane on
display
imgout clip_front.ppm
viewmatrix -1 0 0 0 1 0
display
imgout clip_back.ppm
clipplane off
new
3doptions cole #00ff00
3doptions ipos 20 30
special fps
display
imgout fps.ppm
exit force
SCRIPT
start_program -start "<decorations.qvs"
wait_for_exit 60 "the script did not end the program"

python3 - <<'PY' || fail "the decorations are not where they belong"
def ppm(name):
    data = open(name, "rb").read()
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        parts.append(data[pos:end])
        pos = end
    w, h, rgb = int(parts[1]), int(parts[2]), data[pos + 1:]
    # Rows top down; pixel (x, y) with y counted from the bottom.
    return w, h, lambda x, y: tuple(rgb[3 * ((h - 1 - y) * w + x):3 * ((h - 1 - y) * w + x) + 3])

def close(p, q, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(p, q))

for name, colour in (("sky_front", (255, 255, 0)), ("sky_back", (0, 0, 255)), ("sky_left", (0, 255, 255))):
    w, h, at = ppm(name + ".ppm")
    points = [(x, y) for x in range(0, w, 17) for y in range(0, h, 13)]
    wrong = [p for p in points if not close(at(*p), colour)]
    assert not wrong, (name, wrong[:3], at(*wrong[0]))

w, h, at = ppm("background.ppm")
for y in range(h // 8, h - h // 8, 19):
    assert close(at(w // 4, y), (255, 0, 0)) and close(at(3 * w // 4, y), (0, 255, 0)), ("background", y)

def knot_columns(name):
    w, h, at = ppm(name)
    columns = [x for x in range(w) for y in range(0, h, 3) if not close(at(x, y), (32, 48, 64), 4)]
    return w, columns

for name, side in (("clip_front.ppm", 1), ("clip_back.ppm", -1)):
    w, columns = knot_columns(name)
    assert len(columns) > 500, (name, len(columns))
    assert all((x - w / 2) * side > -2 for x in columns), (name, min(columns), max(columns))

w, h, at = ppm("fps.ppm")
green = [(x, y) for x in range(w // 2) for y in range(h // 4) if close(at(x, y), (0, 255, 0), 4)]
assert len(green) > 30, len(green)
assert 19 <= min(x for x, _ in green) <= 23, min(x for x, _ in green)
assert 25 <= min(y for _, y in green) <= 31 and max(y for _, y in green) <= 45, sorted({y for _, y in green})
PY
for text in "bgimage_scale set to 54.000000, image used as a background" "*** can't open file \`nothing-here.ppm'"; do
  grep -qF -- "$text" QVput.log || fail "no message \"$text\" in the log"
done
echo "passed"
