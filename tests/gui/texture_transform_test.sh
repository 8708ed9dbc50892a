#!/bin/bash
# The texture-transform page (panel 6) moves the texture on the tube: a
# checkered torus is read back from the screen, then the " z rot" slider
# gets the value 30 typed into its value box, and the black and white
# squares move (many pixels change) while the tube keeps its place (the
# background pixels stay as they were) and stays checkered.
source "$(dirname "$0")/gui_lib.sh"

gui_start
find_panel
gui_type "torus 2 3 91"
gui_type "background = #203040"
gui_type "texture checker"
gui_type "texture appmode replace"
gui_type "texture on"
gui_type "panel set 6"
read_back "panel info" info.txt
line=$(grep -F "SLIDER  z rot at " info.txt | head -1)
[ -n "$line" ] || fail "no z rot slider on panel 6: $(grep SLIDER info.txt)"
sy=$(echo "$line" | sed 's/.* at  *([-0-9.]*, \([-0-9.]*\)).*/\1/')

# Black, white and background pixels of a shot of the view.
count_view() {
  gui_shot view "$1" || return 1
  white=$(count_colour "$1" "rgb(255,255,255)") black=$(count_colour "$1" "rgb(0,0,0)")
  background=$(count_colour "$1" "rgb(32,48,64)")
}
# The same shot twice in a row: the view has settled.
settled() {
  count_view a.png || return 1
  sleep 0.5
  count_view b.png || return 1
  [ "$white" -gt 2000 ] && [ "$black" -gt 2000 ] &&
    [ "$(compare -metric AE a.png b.png null: 2>&1 | cut -d' ' -f1)" = 0 ]
}
wait_seconds 20 settled || fail "no settled checkered tube ($white white, $black black)"
cp b.png before.png
background0=$background

# A double click on the value box (x 121 on the slider's row), then 30.
px=$(awk -v u=121 -v w="$W" -v e="$EX" 'BEGIN { printf "%d", u / (e / w) + 0.5 }')
py=$(awk -v v="$sy" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - (v + 5) / (e / h) + 0.5 }')
xdotool mousemove --window "$panel" "$px" "$py" click --repeat 2 --delay 40 1
sleep 0.3
xdotool windowfocus --sync "$panel"
xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 20 "30"
xdotool key Return
sleep 0.3

moved() {
  settled || return 1
  changed=$(compare -metric AE -fuzz 4% before.png b.png null: 2>&1 | cut -d' ' -f1)
  echo "$changed" >changed.txt
  [ "${changed%.*}" -gt 2000 ]
}
wait_seconds 20 moved || fail "the texture did not move on the tube ($(cat changed.txt 2>/dev/null) pixels changed)"
diff=$((background - background0))
[ "${diff#-}" -lt 200 ] || fail "the tube itself moved: $background0 background pixels before, $background after"
gui_finish
echo "passed"
