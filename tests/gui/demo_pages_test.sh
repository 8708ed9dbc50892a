#!/bin/bash
# The buttons of the DemoA, DemoB and Benchmarks pages show what their
# labels say, read back from the view's pixels after each click with no
# line typed in between: two torus knots apart; after the 4-D spin, the
# Celtic knot, the DNA loops (framed), the lattice walk and the exported
# trefoil in 3-D without the spin plane; on the Benchmarks page a view
# clear of the Command Window, in which the relaxed 2000-bead knot stays
# within the place of the unrelaxed one (no spikes).
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
source "$(dirname "$0")/gui_lib.sh"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }

# The view's pixels off the clear colour 0x444444: "tube" (their number),
# "saturated" (those of a clear hue), "colours" (distinct colours), the
# box around them "x0 y0 x1 y1" in a picture of "w" by "h", and "gap" (1
# when a band of at least 3 empty columns splits them into two parts of
# at least a fifth each).
cat > measure.py <<'PY'
import colorsys, sys
sys.path.insert(0, sys.argv[1])
from ppm import read_ppm
w, h, px = read_ppm(sys.argv[2])
tube = saturated = 0
colours, columns = set(), [0] * w
x0, y0, x1, y1 = w, h, -1, -1
for y in range(h):
    for x in range(w):
        i = 3 * (y * w + x)
        r, g, b = px[i], px[i + 1], px[i + 2]
        if abs(r - 0x44) + abs(g - 0x44) + abs(b - 0x44) <= 6:
            continue
        tube += 1
        columns[x] += 1
        colours.add((r, g, b))
        x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
        hh, ll, ss = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
        if ss > 0.4 and 0.1 < ll < 0.9:
            saturated += 1
gap, run, left = 0, 0, 0
for x in range(max(x0, 0), x1 + 1):
    if columns[x] == 0:
        run += 1
        continue
    if run >= 3 and min(left, tube - left) >= tube / 5:
        gap = 1
    run = 0
    left += columns[x]
print('tube=%d saturated=%d colours=%d x0=%d y0=%d x1=%d y1=%d w=%d h=%d gap=%d' %
      (tube, saturated, len(colours), x0, y0, x1, y1, w, h, gap))
PY
measure() {
  gui_shot view "$1.png" || return 1
  convert "$1.png" -depth 8 ppm:"$1.ppm" && python3 measure.py "$fixtures" "$1.ppm" > "$1.txt"
}
value() { sed -n "s/.*\b$2=\([0-9-]*\).*/\1/p" "$1.txt"; }
# Whether the picture's pixels stay off its edges.
framed() {
  [ "$(value "$1" x0)" -gt 1 ] && [ "$(value "$1" y0)" -gt 1 ] &&
    [ "$(value "$1" x1)" -lt $(($(value "$1" w) - 2)) ] && [ "$(value "$1" y1)" -lt $(($(value "$1" h) - 2)) ]
}
# The checks after a click, by name, on a fresh shot.
shows() {
  local shot=$1 check=$2 area
  measure "$shot" || return 1
  area=$(($(value "$shot" w) * $(value "$shot" h)))
  case $check in
    two-apart) [ "$(value "$shot" gap)" = 1 ] && framed "$shot" ;;
    tubes) [ "$(value "$shot" saturated)" -ge $((area / 40)) ] && framed "$shot" ;;
    lattice) [ "$(value "$shot" saturated)" -ge $((area / 400)) ] && framed "$shot" ;;
    trefoil) [ "$(value "$shot" tube)" -ge $((area / 50)) ] && [ "$(value "$shot" tube)" -le $((area / 5)) ] &&
      [ "$(value "$shot" colours)" -ge $(($(value "$shot" tube) / 40)) ] && framed "$shot" ;;
    spun) [ "$(value "$shot" saturated)" -le $((area / 400)) ] && [ "$(value "$shot" tube)" -ge $((area / 200)) ] ;;
    any) [ "$(value "$shot" tube)" -ge $((area / 50)) ] ;;
    within)
      # Changed by the relaxation, and inside the box of the unrelaxed
      # knot, give or take 2% of the side.
      local m=$(($(value "$shot" w) / 50)) moved
      moved=$(compare -metric AE -fuzz 2% unrelaxed.png "$shot.png" null: 2>&1 | cut -d' ' -f1)
      [ "${moved%.*}" -ge $((area / 100)) ] && [ "$(value "$shot" tube)" -ge $((area / 50)) ] &&
        [ "$(value "$shot" x0)" -ge $(($(value unrelaxed x0) - m)) ] && [ "$(value "$shot" y0)" -ge $(($(value unrelaxed y0) - m)) ] &&
        [ "$(value "$shot" x1)" -le $(($(value unrelaxed x1) + m)) ] && [ "$(value "$shot" y1)" -le $(($(value unrelaxed y1) + m)) ] ;;
  esac
}

gui_start
find_panel
gui_type "background = 0x444444"
for page in 8 11; do
  gui_type "panel set $page 0"
  read_back "panel info" "info$page.txt"
done
# Page and button (_ for a blank), and the check of the view after the
# click: first as soon as the view shows it, with no line typed; then,
# once a typed line has waited for the script's end, on its last picture.
n=0
while read -r page label check; do
  label=${label//_/ }
  if [ "$page" != 13 ]; then
    gui_type "panel set $page 0"
    read_back "echo page $page" page.txt
  fi
  line=$(grep "^BUTTON $label/" "info$page.txt" | head -1) || fail "no button $label"
  read -r px py < <(centre_of "$line")
  xdotool windowraise "$panel"
  xdotool mousemove --window "$panel" "$px" "$py" click 1
  n=$((n + 1))
  if [ "$check" = unrelaxed ]; then
    read_back "echo done $n" done.txt
    shows unrelaxed any || fail "no knot drawn by $label: $(cat unrelaxed.txt)"
    continue
  fi
  wait_seconds 60 shows "shot$n" "$check" ||
    fail "after a click on $label the view does not show $check: $(cat "shot$n.txt")"
  read_back "echo done $n" done.txt
  shows "end$n" "$check" || fail "at the end of $label's script the view does not show $check: $(cat "end$n.txt")"
  # The Benchmarks page, once the demonstrations have run.
  if [ "$label" = "export EPS" ]; then
    gui_type "panel set 13 0"
    read_back "panel info" info13.txt
    read -r vw vh vx vy < <(window_geometry view)
    read -r _ _ _ cy < <(window_geometry command)
    [ $((vy + vh)) -le "$cy" ] || fail "the Benchmarks view ($vw x $vh at $vx $vy) runs under the Command Window (at y $cy)"
  fi
done <<'CASES'
8 torus_knots two-apart
11 4-D_spin spun
11 Celtic_knot tubes
11 4-D_spin spun
11 DNA_loops tubes
11 4-D_spin spun
11 lattice_knot lattice
11 4-D_spin spun
11 export_EPS trefoil
13 draw_2000_beads unrelaxed
13 relax_2000_beads within
CASES
gui_finish
grep -n ' \*\*\* ' QVput.log && fail "complaints from the buttons"
echo "passed"
