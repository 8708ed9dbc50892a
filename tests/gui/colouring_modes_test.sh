#!/bin/bash
# The spectrum colouring on a real window: a closed tube runs through the
# whole circle of hues (magenta included), an open one through 254 degrees
# only (no magenta); the broken mode leaves gaps of background between the
# rings, which the plain tube does not have.
source "$(dirname "$0")/gui_lib.sh"

# Pixels by hue: "magenta" (280-340 degrees), "coloured" (any hue) among
# the saturated ones, and "background" (the clear colour 0x444444).
hues() {
  convert "$1" -depth 8 ppm:- | /usr/bin/python3 -c '
import sys, colorsys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
px = parts[4]
magenta = coloured = background = 0
for i in range(0, 3 * w * h, 3):
    r, g, b = px[i], px[i + 1], px[i + 2]
    if (r, g, b) == (0x44, 0x44, 0x44):
        background += 1
        continue
    hh, ll, ss = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
    if ss > 0.5 and 0.1 < ll < 0.9:
        coloured += 1
        if 280 <= hh * 360 <= 340:
            magenta += 1
print(magenta, coloured, background)'
}

cat > closed.qvs <<'QVS'
verbose = 0
unknot 16 4
draw bnormal
QVS
cat > open.qvs <<'QVS'
verbose = 0
unknot 16 4
open 0
draw bnormal
QVS
# Every selection of a drawing mode marks the view for redrawing: the
# window shows each mode without anything else asking for a redraw.
gui_start
gui_type "<closed.qvs"
wait_seconds 1
gui_shot view closed.png
gui_type "<open.qvs"
wait_seconds 1
gui_shot view open.png
gui_type "draw normal"
wait_seconds 1
gui_shot view plain.png
gui_type "draw broken"
wait_seconds 1
gui_shot view broken.png
gui_finish

read -r closed_magenta closed_coloured _ < <(hues closed.png)
read -r open_magenta open_coloured _ < <(hues open.png)
[ "$closed_coloured" -gt 1000 ] || fail "the closed tube is hardly coloured ($closed_coloured pixels)"
[ "$open_coloured" -gt 1000 ] || fail "the open tube is hardly coloured ($open_coloured pixels)"
[ "$closed_magenta" -gt 100 ] || fail "no magenta on the closed tube ($closed_magenta pixels)"
[ "$open_magenta" -lt 20 ] || fail "magenta on the open tube ($open_magenta pixels)"
read -r _ _ plain_background < <(hues plain.png)
read -r _ _ broken_background < <(hues broken.png)
[ "$broken_background" -gt "$((plain_background + 500))" ] ||
  fail "no gaps in the broken tube ($broken_background background pixels, $plain_background plain)"
echo "passed"
