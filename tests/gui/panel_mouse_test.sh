#!/bin/bash
# The control panel driven by the pointer and keys of the real window, at
# pixels computed from panel units (units per pixel = extent / window
# size): the Surface page's hstart slider dragged by its knob and then
# given a typed value after a double click on its value box (read back
# with `parameters' and found in the window's pixels where the value puts
# the knob), a radio item and a tab clicked, the window stretched and a
# click on empty space giving back the 827/429 aspect, and a click on the
# panel turned by 180 degrees hitting the widget drawn under the pointer,
# and no click taken while the panel is off.
source "$(dirname "$0")/gui_lib.sh"

gui_start
panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
[ -n "$panel" ] || fail "no control panel window"

# The panel's extent in units, fixed when the window was made.
EX=160
EY=$(awk 'BEGIN { printf "%.9f", 825 * 160 / 428 }')

geometry() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  echo "$WIDTH $HEIGHT"
}
# Whether the panel is W H pixels now (for gui_wait_for, which runs it anew).
geometry_is() { [ "$(geometry)" = "$1 $2" ]; }
read -r W H < <(geometry)
[ "$W $H" = "428 825" ] || fail "panel window of ${W}x$H"

# Window pixel (from the top left) of a point in panel units.
px() { awk -v u="$1" -v w="$W" -v e="$EX" 'BEGIN { printf "%d", u / (e / w) + 0.5 }'; }
py() { awk -v v="$1" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - v / (e / h) + 0.5 }'; }
click_units() {
  xdotool mousemove --window "$panel" "$(px "$1")" "$(py "$2")" click 1
  sleep 0.3
}
# A typed line can lose keys on a busy machine: typed again when no answer
# comes.
value_of() {
  local try
  for try in 1 2 3; do
    rm -f value.txt
    gui_type "parameters $1 > value.txt"
    gui_wait_for 5 test -s value.txt && break
  done
  test -s value.txt || fail "no value of $1"
  sed -n "s/^$1 = //p" value.txt
}
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && d >= -t) }'; }

gui_type "panel set surf"
sleep 0.5

# hstart: slider at x 4, y 228.5, 10 high, 152 wide, 0 to 360.  Its knob,
# 8 units square, runs from x 5 to x 102 at y 229.5.
knob_units_x() { awk -v v="$1" 'BEGIN { printf "%.6f", 5 + v / 360 * 97 + 4 }'; }
KY=233.5
start_x=$(px "$(knob_units_x 33)")
xdotool mousemove --window "$panel" "$start_x" "$(py $KY)" mousedown 1
sleep 0.2
for step in 40 80 130; do
  xdotool mousemove --window "$panel" $((start_x + step)) "$(py $KY)"
  sleep 0.1
done
xdotool mouseup 1
sleep 0.3
dragged=$(value_of hstart)
expected=$(awk -v n=130 -v w="$W" 'BEGIN { printf "%.6f", 33 + n * (160 / w) / 97 * 360 }')
near "$dragged" "$expected" 0.01 || fail "hstart $dragged after a drag by 130 pixels, expected $expected"

# The knob in the window's pixels: its pixels in the knob colour #0077BB
# on the slider's middle row.
knob_centre_pixel() {
  import -window "$panel" shot.png
  convert shot.png -crop "${W}x1+0+$(py $KY)" txt:- |
    awk -F'[,:]' 'tolower($0) ~ /#0077bb/ { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
                  END { if (min == "") exit 1; printf "%.1f", (min + max) / 2 }'
}
# Waits (a few seconds at most) for the knob to be drawn at the pixel.
knob_at() {
  centre=$(knob_centre_pixel) || return 1
  echo "$centre" > knob.txt
  near "$centre" "$1" 2
}
want=$(awk -v u="$(knob_units_x "$dragged")" -v w="$W" 'BEGIN { printf "%.1f", u / (160 / w) }')
wait_seconds 10 knob_at "$want" || fail "knob at pixel $(cat knob.txt 2>/dev/null), the value puts it at $want"

# A double click on the value box, then a typed value.
xdotool mousemove --window "$panel" "$(px 121)" "$(py $KY)" click --repeat 2 --delay 40 1
sleep 0.3
xdotool windowfocus --sync "$panel"
xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 20 "90"
xdotool key Return
sleep 0.3
typed=$(value_of hstart)
near "$typed" 90 1e-9 || fail "hstart $typed after typing 90"
want=$(awk -v u="$(knob_units_x 90)" -v w="$W" 'BEGIN { printf "%.1f", u / (160 / w) }')
wait_seconds 10 knob_at "$want" || fail "knob at pixel $(cat knob.txt 2>/dev/null) after typing 90, expected $want"

# A radio item: "fancy" of the smooth tubes' colouring mode (x 6,
# y 240.5, cells of 20.571 / 3).
click_units 9.43 243.93
[ "$(value_of scmode)" = 4 ] || fail "scmode after clicking fancy: $(cat value.txt)"

# A tab: Dyna, in the upper row while the Surface page shows.
click_units 34.3 303.4
rm -f info.txt
gui_type "panel info > info.txt"
gui_wait_for 10 grep -q "^Current control panel" info.txt || fail "no panel info"
[ "$(tail -1 info.txt)" = "Current control panel is 4096, subpanel 1" ] || fail "after the Dyna tab: $(tail -1 info.txt)"

# Stretched to twice its height, the window keeps the panel units; a click
# on empty space (right of the "Dynamics" label) gives back the aspect.
xdotool windowsize --sync "$panel" 200 385
sleep 0.3
xdotool windowsize "$panel" 200 770
gui_wait_for 5 geometry_is 200 770 || fail "panel not stretched: $(geometry)"
read -r W H < <(geometry)
sleep 0.3
click_units 120 282
gui_wait_for 5 geometry_is 200 386 || fail "aspect not restored: $(geometry)"
read -r W H < <(geometry)
sleep 0.3

# Turned by 180 degrees: the " elec " switch (indicator centre at 8, 272)
# is drawn at the point mirrored through the centre of the extent, and a
# click there hits it.
gui_type "panel angle 180"
gui_type "panel draw"
sleep 0.5
mx=$(awk -v e="$EX" 'BEGIN { printf "%.6f", e - 8 }')
my=$(awk -v e="$EY" 'BEGIN { printf "%.6f", e - 272 }')
switch_drawn() {
  import -window "$panel" turned.png
  filled=$(convert turned.png -crop "3x3+$(($(px "$mx") - 1))+$(($(py "$my") - 1))" txt:- | grep -ci '#ff9900')
  [ "$filled" -ge 5 ]
}
wait_seconds 10 switch_drawn || fail "the elec switch is not drawn under ($mx, $my): $filled pixels"
[ "$(value_of elecforce)" = true ] || fail "elecforce before the click: $(cat value.txt)"
click_units "$mx" "$my"
[ "$(value_of elecforce)" = false ] || fail "elecforce after a click on the turned panel: $(cat value.txt)"

# `panel off': the panel takes no clicks until `panel on'.
gui_type "panel off"
sleep 0.3
click_units "$mx" "$my"
[ "$(value_of elecforce)" = false ] || fail "a click on the panel while off: $(cat value.txt)"
gui_type "panel on"
sleep 0.3
click_units "$mx" "$my"
[ "$(value_of elecforce)" = true ] || fail "a click on the panel after panel on: $(cat value.txt)"

gui_finish
echo "passed"
