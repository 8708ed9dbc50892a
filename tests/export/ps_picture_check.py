#!/usr/bin/env python3
"""Checks an EPS picture of `psout` with Ghostscript.

  ps_picture_check.py FILE [--crossings MODE | --nobox]

Always: `gs -sDEVICE=bbox` exits 0 and the drawn box lies inside the
file's %%BoundingBox (one point of slack for rounding; not with --nobox,
for decorations that reach beyond the box by design), and a png16m-like
render is not blank.  With --crossings MODE the crossing lines of the
file (psxing 1) are checked against the render at their points:
  strings   (psmode 40): the over strand is dark through the point, the
            under strand is white within the erase border on both sides
            and dark beyond it;
  colour    (psmode 44, 45, 13): the pixel at the point has the colour of
            the over strand a little way along it.
Prints the number of crossings checked; exits 1 on the first failure.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from ppm import read_ppm  # noqa: E402

RES = 72.0  # pixels per inch of the crossing render: one pixel a point
BLANK_RES = 18  # enough to tell a blank picture


def fail(msg):
    print("FAILED:", msg)
    sys.exit(1)


def main():
    name = sys.argv[1]
    mode = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--crossings" else None
    text = open(name, encoding="latin-1").read()
    m = re.search(r"^%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+)", text, re.M)
    if not m:
        fail("no BoundingBox")
    llx, lly, urx, ury = map(int, m.groups())
    r = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", name],
                       capture_output=True, text=True)
    if r.returncode != 0:
        fail("gs bbox status %d: %s" % (r.returncode, r.stderr[:400]))
    hm = re.search(r"%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+)", r.stderr)
    if not hm:
        fail("gs drew nothing: " + r.stderr[:200])
    bx0, by0, bx1, by1 = map(float, hm.groups())
    nobox = len(sys.argv) > 2 and sys.argv[2] == "--nobox"
    if not nobox and (bx0 < llx - 1 or by0 < lly - 1 or bx1 > urx + 1 or by1 > ury + 1):
        fail("drawn box %s outside %s" % (hm.groups(), m.groups()))
    with tempfile.NamedTemporaryFile(suffix=".ppm") as out:
        r = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=ppmraw",
                            "-r%d" % (RES if mode else BLANK_RES), "-sOutputFile=" + out.name, name],
                           capture_output=True, text=True)
        if r.returncode != 0:
            fail("gs render status %d" % r.returncode)
        w, h, pix = read_ppm(out.name)
    if pix.count(255) == len(pix):
        fail("blank render")
    if not mode:
        print("ok 0")
        return

    def at(x, y):
        # page point -> pixel of the cropped render (y down)
        px = int(math.floor((x - llx) * RES / 72.0))
        py = int(math.floor((ury - y) * RES / 72.0))
        if px < 0 or py < 0 or px >= w or py >= h:
            return (255, 255, 255)
        k = (py * w + px) * 3
        return tuple(pix[k:k + 3])

    def dark(c):
        return sum(c) < 3 * 100

    def white(c):
        return min(c) > 235

    def near(x, y, test, radius=2):
        return any(test(at(x + dx, y + dy)) for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1))

    scale = float(re.search(r"^/psScale (\S+) def", text, re.M).group(1))
    xoff = float(re.search(r"^/psXoff (\S+) def", text, re.M).group(1))
    yoff = float(re.search(r"^/psYoff (\S+) def", text, re.M).group(1))
    thin = float(re.search(r"^/thin (\S+) def", text, re.M).group(1)) if mode == "strings" else 0
    erase = float(re.search(r"^/thick \{thin (\S+) mul\} def", text, re.M).group(1)) if mode == "strings" else 0
    if mode == "strings" or "/thinC" in text:
        t = float(re.search(r"^/thin (\S+) def", text, re.M).group(1))
        e = float(re.search(r"^/thick \{thin (\S+) mul\} def", text, re.M).group(1))
        half_width = t * e / 2
    else:
        half_width = float(re.search(r"^% cyl-rad = (\S+)", text, re.M).group(1)) * scale
    lines = re.findall(r"^(\S+) (\S+) toPS (\S+) (\S+) (\S+) crossing", text, re.M)
    if not lines:
        fail("no crossing lines")
    for (xs, ys, os_, us, ss) in lines:
        x = float(xs) * scale + xoff
        y = float(ys) * scale + yoff
        over, under = math.radians(float(os_)), math.radians(float(us))
        s = abs(math.sin(under - over))
        if mode == "strings":
            if not near(x, y, dark, 1):
                fail("over strand broken at %.1f %.1f" % (x, y))
            for t in (-0.5 * thin, 0.5 * thin):
                if not near(x + t * math.cos(over), y + t * math.sin(over), dark, 1):
                    fail("over strand broken near %.1f %.1f" % (x, y))
            half_gap = thin * erase / 2  # half the erase stroke
            for side in (-1, 1):
                d = (thin / 2 + half_gap) / 2 / s  # between the two strokes' edges
                px, py = x + side * d * math.cos(under), y + side * d * math.sin(under)
                if not white(at(px, py)):
                    fail("under strand not erased at %.1f %.1f (crossing %.1f %.1f)" % (px, py, x, y))
                d = (half_gap + thin) / s
                px, py = x + side * d * math.cos(under), y + side * d * math.sin(under)
                if not near(px, py, dark, 3):
                    fail("under strand missing beyond the gap at %.1f %.1f" % (px, py))
        else:
            c = at(x, y)
            if white(c):
                fail("crossing %.1f %.1f is white" % (x, y))
            found = False
            # past the under strand's border, where only the over strand is
            d0 = (half_width + 2) / max(s, 0.2)
            for d in (d0, d0 + 3, d0 + 6):
                for side in (-1, 1):
                    o = at(x + side * d * math.cos(over), y + side * d * math.sin(over))
                    if not white(o) and all(abs(a - b) < 40 for a, b in zip(o, c)):
                        found = True
            if not found:
                fail("crossing %.1f %.1f shows %s, not the over strand's colour" % (x, y, c))
    print("ok %d" % len(lines))


main()
