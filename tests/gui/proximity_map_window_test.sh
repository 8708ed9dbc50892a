#!/bin/bash
# The proximity map window on a 60-bead torus knot: a 300 x 300 window
# shows each cell as 5 x 5 pixels in the heat map's colour, which must be
# the colour of the same cell in `map imgout`'s PPM; a click picks the cell
# under the pointer and the space, arrow and page keys print the picked
# cell's distance, which must be the cell of `map csvout` (page keys: the
# extremum of the 3 x 3 neighbourhood, computed here from the CSV); the
# picked pair is drawn on the view in green and red (read back with
# `imgout`) until `map close` clears it; a right-drag of 102 pixels zooms
# by 2^(102/102.2) and an Alt-drag of 37 turns by 30 degrees; a size of 4
# is refused and a second open resizes; a window closed by the window
# manager's gadget leaves the map closed.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }

map_id() { xdotool search --pid "$pid" --name "^Quorvane Proximity Map$" | head -1; }
map_exists() { [ -n "$(map_id)" ]; }

gui_start
gui_type "torus 2 3 60"
gui_type "map heatmap 1"
gui_type "map open 300"
gui_wait_for 20 map_exists || fail "the map window did not open"
gui_type "map imgout m"
gui_type "map csvout m"
gui_wait_for 20 test -s m.csv || fail "no CSV"
sleep 1
map=$(map_id)
eval "$(xdotool getwindowgeometry --shell "$map")"
[ "$WIDTH $HEIGHT" = "300 300" ] || fail "map window of $WIDTH x $HEIGHT"

# Every pixel against its cell of the PPM (grey heat map: exact bytes).
import -window "$map" map.png
convert map.png -depth 8 rgb:map.rgb
python3 - <<'CHECK' || fail "window pixels differ from the heat map"
import sys
data = open("m.ppm", "rb").read()
head = data.split(b"\n", 3)
n = int(head[1].split()[0])
pix = head[3]
win = open("map.rgb", "rb").read()
bad = 0
for y in range(300):
    for x in range(300):
        cy, cx = y // 5, x // 5
        want = pix[3 * (cy * n + cx):3 * (cy * n + cx) + 3]
        got = win[3 * (y * 300 + x):3 * (y * 300 + x) + 3]
        if max(abs(a - b) for a, b in zip(want, got)) > 2:
            bad += 1
print("pixels off:", bad)
sys.exit(0 if n == 60 and bad == 0 else 1)
CHECK

# A click at window (112, 237): cell (112 / 5, (300 - 237) / 5) = (22, 12).
xdotool mousemove --window "$map" 112 237
sleep 0.3
xdotool click --window "$map" 1
sleep 0.5
keys() {
  xdotool windowfocus --sync "$map"
  for k in "$@"; do
    xdotool key --window "$map" "$k"
    sleep 0.3
  done
}
keys space Left Up Next Prior
# A click left of the picture's column 0 (at x 2), then Left wraps to 59.
xdotool mousemove --window "$map" 2 237
sleep 0.3
xdotool click --window "$map" 1
sleep 0.5
keys Left
sleep 0.5
imgout_view() { gui_type "imgout $1"; gui_wait_for 20 test -s "$1" || fail "no $1"; }
imgout_view picked.ppm
# A right-drag of 102 pixels.
xdotool mousemove --window "$map" 100 150
sleep 0.2
xdotool mousedown 3
sleep 0.2
xdotool mousemove --window "$map" 150 150
sleep 0.2
xdotool mousemove --window "$map" 202 150
sleep 0.2
xdotool mouseup 3
sleep 0.3
# An Alt-drag of 37 pixels turns the picture by 30 degrees (steps of 15).
xdotool mousemove --window "$map" 100 150
sleep 0.2
xdotool keydown alt
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$map" 120 150
sleep 0.2
xdotool mousemove --window "$map" 137 150
sleep 0.2
xdotool mouseup 1
xdotool keyup alt
sleep 0.3
gui_type "map scale"
gui_type "map angle"
# Too small a size is refused; a second open resizes the window.
gui_type "map open 4"
gui_type "map open 320 200"
resized() { eval "$(xdotool getwindowgeometry --shell "$map")"; [ "$WIDTH $HEIGHT" = "320 200" ]; }
gui_wait_for 10 resized || fail "the second open did not resize the window"
gui_type "map close"
sleep 0.5
imgout_view closed.ppm
# Closed by the window manager's gadget: the map knows it is closed, and
# opens again.
gui_type "map open"
gui_wait_for 20 map_exists || fail "the map window did not open again"
python3 "$here/window_close.py" "$(map_id)"
gui_wait_for 20 eval '! map_exists' || fail "the gadget did not close the map window"
gui_type "map close"
gui_type "map open"
gui_wait_for 20 map_exists || fail "the map window did not open after the gadget closed it"
gui_finish
grep -c " \*\*\* not opened$" QVput.log | grep -qx 1 || fail "map close after the gadget: $(grep 'not opened' QVput.log)"

python3 - <<'CHECK' || fail "the printed distances"
import re, sys
rows = [[float(v) for v in line.split(", ")] for line in open("m.csv")]
n = len(rows)
said = re.findall(r"distance between edges (\d+) and (\d+) is (\S+)", open("QVput.log").read())
def step(i, j, sign):
    best, cell = -1.08e18, (i, j)
    for a in (-1, 0, 1):
        for b in (-1, 0, 1):
            ci, cj = (i + a) % n, (j + b) % n
            if sign * rows[ci][cj] > best:
                best, cell = sign * rows[ci][cj], (ci, cj)
    return cell
want = [(22, 12), (21, 12), (21, 13)]
want.append(step(21, 13, -1))  # Next: Page Down, the smallest
want.append(step(*want[-1], 1))  # Prior: Page Up, the largest
want.append((59, 12))
got = [(int(i), int(j)) for i, j, _ in said]
print("cells:", got, "wanted:", want)
ok = got == want and all("%f" % rows[int(i)][int(j)] == v for i, j, v in said)
sys.exit(0 if ok else 1)
CHECK
grep -q "^map scale is 1.99728" QVput.log || fail "the zoom: $(grep 'map scale' QVput.log)"
grep -q "^map angle is 30.000000$" QVput.log || fail "the turn: $(grep 'map angle' QVput.log)"
grep -q " \*\*\* deplorable values for window dimensions$" QVput.log || fail "no complaint for size 4"
grep -q " \*\*\* already opened, resizing$" QVput.log || fail "no complaint for the second open"

# The pick on the view: green wire cylinders and a red line that are gone
# once the map is closed.
python3 - <<'CHECK' || fail "the pick is not drawn on the view"
import sys
def ppm(name):
    data = open(name, "rb").read()
    parts = data.split(b"\n", 3)
    w, h = map(int, parts[1].split())
    return w, h, parts[3]
w, h, a = ppm("picked.ppm")
_, _, b = ppm("closed.ppm")
green = red = 0
for k in range(0, 3 * w * h, 3):
    if a[k:k + 3] != b[k:k + 3]:
        if a[k:k + 3] == b"\x00\xff\x00":
            green += 1
        elif a[k:k + 3] == b"\xff\x00\x00":
            red += 1
closed_green = sum(1 for k in range(0, 3 * w * h, 3) if b[k:k + 3] == b"\x00\xff\x00")
print("green", green, "red", red, "green after close", closed_green)
sys.exit(0 if green > 50 and red > 3 else 1)
CHECK
exit 0
