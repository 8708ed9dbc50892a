#!/bin/bash
# Colours a file gives come back on the screen: a trefoil coloured red and
# saved in one session is drawn red, not in its hue, when a new session
# loads it with `auto-colour` on; of a file of two squares that gives the
# colour (green) of the second only, the second is drawn green and the
# first in the hue of a load without colours.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"

# Pixels of the view by colour, as "red orange green": saturated pixels
# whose hue lies near 0, 33 (the first hue of `auto-colour`) or 120 degrees.
colours() {
  convert "$1" -depth 8 ppm:- | /usr/bin/python3 -c '
import sys, colorsys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
px = parts[4]
red = orange = green = 0
for i in range(0, 3 * w * h, 3):
    r, g, b = px[i] / 255, px[i + 1] / 255, px[i + 2] / 255
    hh, ll, ss = colorsys.rgb_to_hls(r, g, b)
    if ss < 0.6 or not 0.1 < ll < 0.9:
        continue
    hue = hh * 360
    if hue < 8 or hue > 352:
        red += 1
    elif 22 <= hue <= 44:
        orange += 1
    elif 100 <= hue <= 140:
        green += 1
print(red, orange, green)'
}

# The file of two squares (and a red.k of a run without graphics, which the
# first session below replaces).
source "$here/../scripts/file_colours.setup"
rm -f red.k

gui_start
gui_type "load 3.1"
gui_type "colour 0 red"
gui_type "save red.k"
gui_finish
[ -s red.k ] || fail "the first session saved no red.k"
mv QVput.log first.log

gui_start
gui_type "load red.k"
wait_seconds 1
gui_shot view red.png
gui_type "load half.k"
gui_type "centre"
wait_seconds 1
gui_shot view half.png
gui_finish

read -r red orange _ < <(colours red.png)
[ "$red" -gt 1000 ] || fail "the saved red trefoil is hardly red ($red red pixels, $orange orange)"
[ "$orange" -lt 50 ] || fail "the saved red trefoil is drawn in its hue ($orange orange pixels, $red red)"
read -r red orange green < <(colours half.png)
[ "$green" -gt 200 ] || fail "the square whose colour the file gives is hardly green ($green green pixels)"
[ "$orange" -gt 200 ] || fail "the square without a colour is not in the first hue ($orange orange pixels)"
echo "passed"
