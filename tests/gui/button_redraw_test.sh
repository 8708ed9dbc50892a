#!/bin/bash
# A click on a panel button that changes the drawing redraws the view at
# once, as the same line typed does: each button of the Paint page and the
# Main page's drawing-mode row is clicked in turn, and the view's pixels
# are read back after each click with no line typed in between.
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
source "$(dirname "$0")/gui_lib.sh"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }

# The tube's pixels (those off the clear colour) by colour: "red",
# "yellow", "blue", "white" (pale and bright), "hues" (how many of twelve
# hue sectors hold at least 2% of the saturated pixels) and "colours" (how
# many distinct colours the tube's pixels take: a smooth tube has some
# thousands, a flat-shaded one a few hundred) and "dark" (the nearly black
# ones: the checker texture's squares).
cat > classify.py <<'PY'
import colorsys, sys
sys.path.insert(0, sys.argv[1])
from ppm import read_ppm
w, h, px = read_ppm(sys.argv[2])
counts = dict(red=0, yellow=0, blue=0, white=0, dark=0, tube=0)
sectors, colours = [0] * 12, set()
for i in range(0, 3 * w * h, 3):
    r, g, b = px[i], px[i + 1], px[i + 2]
    if (r, g, b) == (0x44, 0x44, 0x44):
        continue
    counts['tube'] += 1
    colours.add((r, g, b))
    if max(r, g, b) < 40:
        counts['dark'] += 1
    hh, ll, ss = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
    if ss < 0.15 and ll > 0.6:
        counts['white'] += 1
    elif ss > 0.4 and 0.1 < ll < 0.9:
        d = hh * 360
        sectors[int(d // 30) % 12] += 1
        if d < 15 or d > 345:
            counts['red'] += 1
        elif 45 < d < 70:
            counts['yellow'] += 1
        elif 200 < d < 250:
            counts['blue'] += 1
saturated = sum(sectors)
counts['hues'] = sum(1 for s in sectors if saturated and s >= saturated / 50)
counts['colours'] = len(colours)
print(' '.join('%s=%d' % kv for kv in counts.items()))
PY
classify() {
  gui_shot view "$1.png" || return 1
  convert "$1.png" -depth 8 ppm:"$1.ppm" && python3 classify.py "$fixtures" "$1.ppm" > "$1.txt"
}
value() { sed -n "s/.*\b$2=\([0-9]*\).*/\1/p" "$1.txt"; }
# Whether the view shows the state that the check names, as a share of
# the tube's pixels.
shows() {
  local shot=$1 check=$2 tube
  classify "$shot" || return 1
  tube=$(value "$shot" tube)
  [ "$tube" -gt 2000 ] || return 1
  case $check in
    red|yellow|blue|white) [ "$(value "$shot" "$check")" -ge $((tube * 6 / 10)) ] ;;
    many-hues) [ "$(value "$shot" hues)" -ge 6 ] ;;
    smooth) [ "$(value "$shot" hues)" -le 2 ] && [ "$(value "$shot" colours)" -ge $((tube / 40)) ] ;;
    faceted) [ "$(value "$shot" hues)" -le 2 ] && [ "$(value "$shot" colours)" -le $((tube / 80)) ] ;;
    two-hues) [ "$(value "$shot" hues)" -ge 2 ] ;;
    saturated) [ "$(value "$shot" white)" -le $((tube / 10)) ] ;;
    textured) [ "$(value "$shot" dark)" -ge $((tube / 4)) ] ;;
    untextured) [ "$(value "$shot" dark)" -le $((tube / 10)) ] && [ "$(value "$shot" red)" -ge $((tube * 6 / 10)) ] ;;
    unlike-hue-each|like-hue-each)
      # Against the picture after "a hue each": the hues' sine waves
      # recolour the tubes, plain hues bring that picture back.
      local changed
      changed=$(compare -metric AE -fuzz 2% a_hue_each.png "$shot.png" null: 2>&1 | cut -d' ' -f1)
      if [ "$check" = unlike-hue-each ]; then [ "${changed%.*}" -ge $((tube / 2)) ]; else [ "${changed%.*}" -le $((tube / 100)) ]; fi ;;
  esac
}

gui_start
find_panel
gui_type "verbose = 1;load 2.2.1;background = 0x444444;colour all red"
gui_type "panel set 0 0"
read_back "panel info" main.txt
gui_type "panel set 10 0"
read_back "panel info" paint.txt
wait_seconds 20 shows start red || fail "the red link is not shown: $(cat start.txt)"
# The button (by the page whose `panel info' lists it and its label, _ for
# a blank) and what the view shows after its click; the tabs change page.
while read -r info label check; do
  label=${label//_/ }
  line=$(grep "^BUTTON $label/" "$info.txt" | head -1) || fail "no button $label"
  read -r px py < <(centre_of "$line")
  xdotool windowraise "$panel"
  xdotool mousemove --window "$panel" "$px" "$py" click 1
  [ "$check" = page ] && { sleep 0.5; continue; }
  shot=$(echo "$label" | tr -c 'a-z\n' _)
  wait_seconds 10 shows "$shot" "$check" ||
    fail "after a click on $label the view does not show $check: $(cat "$shot.txt")"
done <<'CASES'
paint yellow yellow
paint blue blue
paint white white
paint random_colours saturated
paint a_hue_each two-hues
paint cycle_hues unlike-hue-each
paint stop_cycling like-hue-each
paint red red
paint checker_texture textured
paint no_texture untextured
paint spectrum many-hues
paint plain_tubes smooth
paint Main page
main spect many-hues
main flat faceted
main norm smooth
main hflat faceted
main norm smooth
CASES
gui_finish
grep -n ' \*\*\* ' QVput.log && fail "complaints from the buttons"
echo "passed"
