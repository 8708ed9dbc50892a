#!/bin/bash
# The ProComp page's sliders in the real window: all twelve are 152 x 10
# units in `panel info', each knob is drawn where its value puts it on the
# linear track, a drag of the mA knob changes channel A's gain, and a
# double click on bA's value box takes a typed offset (read back with
# `PCmap', and the knob follows).
source "$(dirname "$0")/gui_lib.sh"

cat > setup.qvs <<'SCRIPT'
PCmap a twist 2 0.5
panel set pcomp
SCRIPT
gui_start -start "<setup.qvs"
find_panel

read_back "panel info" info.txt
gui_wait_for 10 grep -q "^Current control panel is 131072" info.txt || fail "not on the ProComp page: $(tail -1 info.txt)"
sliders=$(grep -c "^SLIDER .* size (152.0, 10.0), panel 131072" info.txt)
[ "$sliders" = 12 ] || fail "$sliders of the 12 sliders are 152 x 10: $(grep ^SLIDER info.txt)"

# Window pixel (from the top left) of a point in panel units.
px() { awk -v u="$1" -v w="$W" -v e="$EX" 'BEGIN { printf "%d", u / (e / w) + 0.5 }'; }
py() { awk -v v="$1" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - v / (e / h) + 0.5 }'; }
# A slider at y: its knob, 8 units square, runs from x 5 to x 102 at
# y + 1; the knob's centre in pixels for a value in MIN .. MAX.
knob_pixel() {
  awk -v v="$1" -v lo="$2" -v hi="$3" -v w="$W" -v e="$EX" \
    'BEGIN { printf "%.1f", (5 + (v - lo) / (hi - lo) * 97 + 4) / (e / w) }'
}
# The centre of the knob-coloured (#0077BB) pixels on the slider's middle
# row, from a fresh picture of the panel.
knob_centre() {
  import -window "$panel" shot.png
  convert shot.png -crop "${W}x1+0+$(py "$(awk -v y="$1" 'BEGIN { print y + 5 }')")" txt:- |
    awk -F'[,:]' 'tolower($0) ~ /#0077bb/ { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
                  END { if (min == "") exit 1; printf "%.1f", (min + max) / 2 }'
}
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && d >= -t) }'; }
knob_at() {
  centre=$(knob_centre "$1") || return 1
  echo "$centre" > knob.txt
  near "$centre" "$2" 2
}

# y, value, range: gains and offsets as set and by default, the ranges of
# cyl-rad and hstart at their defaults (hstamax at the right end).
while read -r y value lo hi; do
  want=$(knob_pixel "$value" "$lo" "$hi")
  wait_seconds 10 knob_at "$y" "$want" ||
    fail "knob of the slider at y $y at pixel $(cat knob.txt 2>/dev/null), value $value puts it at $want"
done <<'ROWS'
260 2 -5 5
248 0.5 -4 4
236 1 -5 5
224 0 -4 4
164 0.1 -3 5
152 2 -3 5
140 0 -360 360
128 360 -360 360
ROWS

# Channel A's mapping as `PCmap' prints it: "gain offset".
mapping() {
  local try
  for try in 1 2 3; do
    rm -f map.txt
    gui_type "PCmap > map.txt"
    gui_wait_for 5 test -s map.txt && break
  done
  sed -n 's/^twist <-- \([-0-9.]*\) \* channelA + (\([-0-9.]*\))$/\1 \2/p' map.txt
}

# A drag of the mA knob by 40 pixels.
start_x=$(knob_pixel 2 -5 5)
start_x=${start_x%.*}
xdotool mousemove --window "$panel" "$start_x" "$(py 265)" mousedown 1
sleep 0.2
for step in 10 25 40; do
  xdotool mousemove --window "$panel" $((start_x + step)) "$(py 265)"
  sleep 0.1
done
xdotool mouseup 1
read -r gain offset < <(mapping)
expected=$(awk -v w="$W" 'BEGIN { printf "%.6f", 2 + 40 * (160 / w) / 97 * 10 }')
near "$gain" "$expected" 0.01 || fail "gain of A $gain after a drag by 40 pixels, expected $expected: $(cat map.txt)"
near "$offset" 0.5 1e-9 || fail "the drag of mA changed the offset: $(cat map.txt)"

# A double click on bA's value box (x 111 to 131), then a typed value.
xdotool mousemove --window "$panel" "$(px 121)" "$(py 253)" click --repeat 2 --delay 40 1
sleep 0.3
xdotool windowfocus --sync "$panel"
xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool key --delay 20 minus 2
xdotool key Return
sleep 0.3
read -r gain offset < <(mapping)
near "$offset" -2 1e-9 || fail "offset of A $offset after typing -2: $(cat map.txt)"
want=$(knob_pixel -2 -4 4)
wait_seconds 10 knob_at 248 "$want" || fail "bA knob at pixel $(cat knob.txt 2>/dev/null) after typing -2, expected $want"

gui_finish
echo "passed"
