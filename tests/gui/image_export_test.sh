#!/bin/bash
# `imgout` and `imtile` on the real view window.  One frame is written in
# every format; ImageMagick (by its full paths: another `convert` may come
# first on PATH) reads each at the window's size, and the lossless ones
# match the PPM pixel for pixel.  The oracles are computed here from the
# PPM: the grey of PGM, the block means of a squished picture, the depth
# of the far clipping plane in an orthographic view, and the tiled poster
# shrunk by 2.  The commands' messages and refusals are compared as lines.
source "$(dirname "$0")/gui_lib.sh"
IDENTIFY=/usr/bin/identify
COMPARE=/usr/bin/compare
CONVERT=/usr/bin/convert
for tool in $IDENTIFY $COMPARE $CONVERT pngcheck tiffinfo python3; do
  command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

cat > images.qvs <<'SCRIPT'
torus 2 3 91
background = #203040
display
imgout a.ppm
imgout a.png
imgout a.TIF
imgout quality 40 > quality.txt
imgout a.jpg
imgout a.bmp
imgout a.gif
imgout a.jp2
imgout a.pgm
imgout format ppm > format.txt
imgout plain
imgout b 3
imgout c 2000 > squish.txt
imgout squish 0 > squish0.txt
imgout zero > squish_d.txt
imgout squish 1
imgout format pngt > pngt.txt
imgout format ti > ti.txt
imgout format jp2 > jp2.txt
imgout format nonsense > nonsense.txt
imgout quality 101 > q101.txt
imgout quality -1 > qneg.txt
imgout quality 100 > q100.txt
imgout window cp > window.txt
imgout window screen > badwindow.txt
imgout window view
imgout /nonexistent/folder/e.ppm > badfile.txt
imgout > plainout.txt
imtile poster 2 > tile.txt
imtile maxdimen 100 > maxdimen.txt
imtile big > toobig.txt
imtile maxdimen 10000
imtile big 1 1 5000 > widetile.txt
imtile big 0 > badcount.txt
imtile r.raw 1 1 > raw.txt
imtile r2 1 1
ortho
scale = 1
display
imgout depth 5 -5 > depthset.txt
imgout depth 5 5 > depthsame.txt
imgout depth far.fdm
imgout depth far
imgout depth -14 -100
imgout depth near.fdm
imgout depth near
exit force
SCRIPT
start_program -start "<images.qvs"
wait_for_exit 60 "the script did not end the program"

read -r W H < <($IDENTIFY -format "%w %h\n" a.ppm) || fail "no PPM written"
[ "$W" -gt 100 ] && [ "$H" -gt 100 ] || fail "odd window size $W x $H"
for f in a.ppm a.png a.TIF a.jpg a.bmp a.gif a.jp2 a.pgm plain.ppm knot-pict.jp2; do
  [ "$($IDENTIFY -format "%w %h" "$f" 2>/dev/null)" = "$W $H" ] || fail "$f is not a $W x $H picture"
done
for f in a.png a.TIF a.bmp; do
  [ "$($COMPARE -metric AE a.ppm "$f" null: 2>&1)" = 0 ] || fail "$f differs from the PPM"
done
[ "$($IDENTIFY -format %m a.TIF)" = TIFF ] || fail "a.TIF is not a TIFF"
tiffinfo a.TIF 2>/dev/null | grep -q "Compression Scheme: LZW" || fail "the TIFF is not LZW-compressed"
pngcheck a.png >/dev/null || fail "pngcheck refused the PNG"
[ "$($IDENTIFY -format %Q a.jpg)" = 40 ] || fail "JPEG quality $($IDENTIFY -format %Q a.jpg), not 40"
[ "$($IDENTIFY -format %m a.jp2)" = JP2 ] || fail "a.jp2 is not JPEG 2000"
[ "$($IDENTIFY -format %m a.gif)" = GIF ] || fail "a.gif is not a GIF"
$CONVERT a.ppm -format "%[fx:mean]" info: | python3 -c 'import sys; sys.exit(float(sys.stdin.read()) < 0.05)' ||
  fail "the picture is blank"

# The PPM is read as numbers: the oracles of PGM grey and of squishing.
python3 - "$W" "$H" <<'PY' || fail "grey or squished pictures wrong"
import sys
def pnm(name):
    data = open(name, "rb").read()
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos+1].isspace(): pos += 1
        end = pos
        while not data[end:end+1].isspace(): end += 1
        parts.append(data[pos:end]); pos = end
    return parts[0], int(parts[1]), int(parts[2]), data[pos+1:]
kind, w, h, rgb = pnm("a.ppm")
assert kind == b"P6" and len(rgb) == 3 * w * h
kind, gw, gh, grey = pnm("a.pgm")
assert kind == b"P5" and (gw, gh) == (w, h)
assert all(grey[i] == (rgb[3*i] + rgb[3*i+1] + rgb[3*i+2]) // 3 for i in range(w * h)), "PGM grey"
kind, sw, sh, small = pnm("b.ppm")
assert (sw, sh) == (w // 3, h // 3), (sw, sh)
for y in range(0, sh, 7):
    for x in range(0, sw, 5):
        for c in range(3):
            # Rows are top down in both files; the blocks start at the
            # bottom of the window, so the top rows left over are dropped.
            top = h - 3 * sh
            s = sum(rgb[3 * ((top + 3*y + j) * w + 3*x + i) + c] for j in range(3) for i in range(3))
            assert small[3 * (y * sw + x) + c] == s // 9, (x, y, c)
raw = open("r.raw", "rb").read()
assert raw == rgb, "a 1 x 1 tiling is the window itself"
assert open("r2.raw", "rb").read() == rgb, "a name without extension keeps the raw format"
PY

# The poster: 2 x 2 tiles, its first row the top of the picture; shrunk by
# 2 it is the window image, within a little smoothing at the edges.
[ "$($IDENTIFY -format "%w %h" poster.ppm)" = "$((2 * W)) $((2 * H))" ] || fail "the poster has the wrong size"
$CONVERT poster.ppm -filter box -resize "${W}x${H}!" poster-small.ppm
rmse=$($COMPARE -metric RMSE a.ppm poster-small.ppm null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
python3 -c "import sys; sys.exit(not float('$rmse') < 0.05)" || fail "the poster does not match the window (RMSE $rmse)"
head -c 40 poster.ppm | grep -aq "# PPM file created by Quorvane" || fail "no comment line in the poster"

# Depth: in the orthographic view (half-depth 22, eye at v-dist 8, scale 1) the
# window depth of a point at height z is (1 - (z - 8) / 22) / 2; the
# background lies on the far clipping plane, depth 1.
python3 - <<'PY' || fail "depth pictures wrong"
import struct
def ortho_depth(z): return (1 - (z - 8) / 22) / 2
def fdm(name):
    data = open(name, "rb").read()
    assert data[:4] == b"QVDM"
    w, h = struct.unpack(">II", data[4:12])
    near, far, near_depth, far_depth = struct.unpack(">4f", data[12:28])
    values = struct.unpack(">%df" % (w * h), data[28:])
    return w, h, near, far, near_depth, far_depth, values
w, h, near, far, nd, fd, v = fdm("far.fdm")
assert (near, far) == (5, -5)
assert abs(nd - ortho_depth(5)) < 1e-6 and abs(fd - ortho_depth(-5)) < 1e-6, (nd, fd)
# The knot fills the corners; the window centre shows the background.
centre = (h // 2) * w + w // 2
expected = (1 - fd) / (nd - fd)
assert expected < 0
assert abs(v[centre] - expected) < 1e-5, (v[centre], expected)
grey = open("far.pgm", "rb").read()
assert grey.startswith(b"P5\n%d %d\n255\n" % (w, h)) and grey[len(grey) - w * h + centre] == 0
# Near on the far clipping plane (z = 8 - 22): the background is there,
# at t = 1 exactly.
w, h, near, far, nd, fd, v = fdm("near.fdm")
assert abs(nd - 1) < 1e-6 and abs(fd - ortho_depth(-100)) < 1e-5, (nd, fd)
assert abs(v[centre] - 1) < 1e-5, v[centre]
grey = open("near.pgm", "rb").read()
assert grey[len(grey) - w * h + centre] == 255
PY

# Messages and refusals.
expect() {
  printf '%b' "$2" | diff - "$1" >/dev/null || fail "$1: expected '$2', got '$(cat "$1")'"
}
expect quality.txt 'current JPG image quality is 40\n'
expect format.txt "current image format is \`PPM'\n"
expect squish.txt ' *** value of squish (2000) is absurdly large!\n'
expect squish0.txt 'Image output squishing factor set to 0.\n'
expect squish_d.txt ' *** bad value of 0 for squish\n'
[ -e zero.ppm ] && fail "a squish of 0 wrote a file"
[ -e c.ppm ] && fail "an absurd squish wrote a file"
expect pngt.txt " *** option \`PNGT' no longer available, using PNG\ncurrent image format is \`PNG'\n"
expect ti.txt "current image format is \`TIF'\n"
expect jp2.txt "current image format is \`JP2'\n"
expect nonsense.txt ' *** unrecognized format, choose one of: png tif jpg ppm pgm raw jp2 bmp gif\n'
expect q101.txt ' *** quality out of range, valid range is from 0 to 100\ncurrent JPG image quality is 40\n'
expect qneg.txt ' *** quality out of range, valid range is from 0 to 100\ncurrent JPG image quality is 40\n'
expect q100.txt 'current JPG image quality is 100\n'
expect window.txt 'will output Control Panel window\n'
expect badwindow.txt ' *** invalid window name, use one of: view cpanel command\nwill output Control Panel window\n'
grep -q "^ \*\*\* can't open file \`/nonexistent/folder/e.ppm'" badfile.txt || fail "no complaint for a bad folder: $(cat badfile.txt)"
expect plainout.txt "outputting view window as a JPEG 2000 image\nsaving image ... Done!\nimage written to file \`knot-pict.jp2'\n"
grep -q "^Rendering a tiled image with 4 tiles (2x2) of size ${W}x${H} pixels ($((2 * W))x$((2 * H)) pixels total size), projection is perspective.$" tile.txt ||
  fail "wrong tiling message: $(head -1 tile.txt)"
grep -q "^PPM image written to file \`poster.ppm', size $((2 * W))x$((2 * H)) pixels.$" tile.txt || fail "no poster message"
expect maxdimen.txt 'maximum image dimension set to 100\n'
expect toobig.txt " *** final image size exceeds maximum of 100 pixels.  Enter the command \`imtile maxdimen $((2 * (W > H ? W : H)))' and retry.\n"
expect widetile.txt ' *** Tile dimensions should not exceed viewport dimensions.\n'
expect badcount.txt ' *** bad values for one or more parameters\n'
[ -e big.ppm ] && fail "a refused tiling created its file"
expect depthset.txt 'near = 5.000000, far = -5.000000\n'
expect depthsame.txt ' *** Values of near and far must be different.\nnear = 5.000000, far = -5.000000\n'
echo "passed"
