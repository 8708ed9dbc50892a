#!/bin/bash
# The two DNA looping pages with the real windows: every widget where the
# page puts it ("panel info" of panel 524288, subpanels 2 and 4), clicks
# on the ACN, inv and "--> Display" buttons at the places `panel info'
# gives, and the cones and the direction arrows read back with imgout
# (each changes the picture of the view against draw mode 0), and the
# draw mode kept among the GUI preferences at exit.
source "$(dirname "$0")/gui_lib.sh"

gui_start
find_panel
# Clicks the centre of the button labelled $1 on the page listed in $2
# (the labels are buttons of no size: the one with a size).
click_button() {
  local line x y w h
  line=$(grep -F "BUTTON $1/$1 at " "$2" | grep -vF "size (-1.0, -1.0)" | head -1)
  [ -n "$line" ] || fail "no button $1 in $2"
  read -r x y w h < <(echo "$line" | sed 's/.* at  *(\([-0-9.]*\), \([-0-9.]*\)), size (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2 \3 \4/')
  local px py
  px=$(awk -v u="$x" -v d="$w" -v w="$W" -v e="$EX" 'BEGIN { printf "%d", (u + d / 2) / (e / w) + 0.5 }')
  py=$(awk -v v="$y" -v d="$h" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - (v + d / 2) / (e / h) + 0.5 }')
  # The Command Window may cover the panel's bottom row.
  xdotool windowraise "$panel"
  xdotool mousemove --window "$panel" "$px" "$py" click 1
  sleep 0.5
}
has() { grep -qF -- "$2" "$1" || fail "$1: no \`$2' in: $(grep 524288 "$1")"; }

gui_type "seed 5"
gui_type "verbose = 1"
read_back "ldna 50000" search-run.txt
has search-run.txt "Success after "

# The search page (subpanel 2) and its widgets.
gui_type "panel set cons 1"
sleep 0.5
read_back "panel info" search.txt
[ "$(tail -1 search.txt)" = "Current control panel is 524288, subpanel 2" ] || fail "search page: $(tail -1 search.txt)"
for widget in \
  "BUTTON DNA looping search/DNA looping search at  (4.0, 275.0)" \
  "SLIDER  cone at  (4.0, 263.0), size (74.0, 10.0), panel 524288" \
  "SLIDER  fangle at  (82.0, 263.0), size (74.0, 10.0)" \
  "SLIDER  length0 at  (4.0, 251.0)" "SLIDER  length1 at  (82.0, 251.0)" \
  "SLIDER  close at  (4.0, 239.0)" "SLIDER  Nedges at  (82.0, 239.0)" \
  "BUTTON ACN/ACN at  (4.0, 227.0), size (35.0, 10.0)" \
  "RADIO BUTTON  exclude intradomainal xings at  (43.0, 227.0), size (7.0, 7.0)" \
  "BUTTON inv/inv at  (4.0, 215.0)" "SLIDER  min at  (17.0, 215.0), size (67.5, 10.0)" \
  "SLIDER  max at  (88.5, 215.0)" "BUTTON dir/dir at  (4.0, 203.0)" "BUTTON intang/intang at  (4.0, 191.0)" \
  "BUTTON arc/arc at  (4.0, 179.0)" "SLIDER  search at  (88.5, 167.0), size (67.5, 10.0)" \
  "BUTTON set spar/set spar at  (4.0, 155.0), size (35.0, 10.0)" "BUTTON set ipar/set ipar at  (43.0, 155.0)" \
  "BUTTON set from file and search/set from file and search at  (4.0, 143.0), size (74.0, 10.0)" \
  "BUTTON search/search at  (82.0, 143.0)" "BUTTON stop/stop at  (121.0, 143.0)" \
  "BUTTON inv/inv at  (4.0, 131.0), size (27.2, 10.0)" "BUTTON dir/dir at  (35.2, 131.0)" \
  "BUTTON pre/pre at  (66.4, 131.0)" "BUTTON HJ/HJ at  (97.6, 131.0)" "BUTTON post/post at  (128.8, 131.0)" \
  "BUTTON Browse:/Browse: at  (4.0, 119.0)" "RADIO BUTTON  verbose output at  (84.0, 119.0)" \
  "SLIDER  format at  (4.0, 107.0)" "SLIDER  num soln at  (82.0, 107.0)" "SLIDER  load at  (4.0, 95.0)" \
  "BUTTON load/load at  (82.0, 95.0), size (22.0, 10.0)" "BUTTON prev/prev at  (108.0, 95.0)" \
  "BUTTON next/next at  (134.0, 95.0)" "RADIO BUTTON default at  (4.0, 77.0)" "BUTTON method/method at  (29.0, 77.0)" \
  "RADIO BUTTON bezier at  (66.4, 77.0)" "BUTTON join/join at  (91.4, 77.0)" \
  "BUTTON remake/remake at  (124.8, 80.0), size (27.2, 10.0)" \
  "BUTTON --> Display/--> Display at  (4.0, 4.0), size (48.0, 10.0)"; do
  has search.txt "$widget"
done

# ACN prints the chosen ACN of the link shown (the DIRECT loops: the
# search's acnB); inv then loads the INVERSE loops (checked in the log).
click_button ACN search.txt
click_button inv search.txt

# --> Display shows the display page (subpanel 4).
click_button "--> Display" search.txt
read_back "panel info" display.txt
[ "$(tail -1 display.txt)" = "Current control panel is 524288, subpanel 4" ] || fail "display page: $(tail -1 display.txt)"
for widget in \
  "BUTTON DNA looping display/DNA looping display at  (4.0, 275.0)" \
  "SLIDER  cone at  (4.0, 263.0)" "SLIDER  height at  (4.0, 251.0), size (74.0, 10.0)" \
  "SLIDER  slices at  (4.0, 239.0)" "SLIDER  stacks at  (4.0, 227.0)" "SLIDER  height at  (82.0, 251.0)" \
  "BUTTON Show:/Show: at  (4.0, 211.0)" "BUTTON Label font:/Label font: at  (34.0, 211.0)" \
  "BUTTON Utility sphere/Utility sphere at  (82.0, 211.0)" "SLIDER  radius at  (82.0, 199.0), size (74.0, 10.0)" \
  "RADIO BUTTON  arcs at  (4.0, 157.0), size (30.0, 54.0)" "RADIO BUTTON  Helvetica at  (34.0, 187.0), size (30.0, 24.0)" \
  "SLIDER  cyl-rad at  (4.0, 145.0)" "SLIDER  offset at  (4.0, 133.0)" "SLIDER  vscale at  (4.0, 121.0)" \
  "SLIDER  bgvalue at  (4.0, 109.0)" "BUTTON --> Search/--> Search at  (4.0, 4.0), size (48.0, 10.0)"; do
  has display.txt "$widget"
done

# The cones and the arrows, each against nothing of the geometry.
picture() {
  rm -f "$2"
  gui_type "ldna draw $1"
  gui_type "imgout $2"
  gui_wait_for 30 test -s "$2" || fail "no picture $2"
  sleep 0.3
}
picture 0 none.png
picture 8 cones.png
picture 4 arrows.png
cones=$(compare -metric AE none.png cones.png /dev/null 2>&1 || true)
arrows=$(compare -metric AE none.png arrows.png /dev/null 2>&1 || true)
[ "${cones%%.*}" -gt 500 ] || fail "the cones changed $cones pixels"
[ "${arrows%%.*}" -gt 100 ] || fail "the arrows changed $arrows pixels"
gui_finish
# The draw mode left at 4 is kept as a GUI preference line.
grep -qx "ldna draw 4" "$HOME/.Quorvane/guipref.qvs" || fail "guipref: $(cat "$HOME/.Quorvane/guipref.qvs")"

acn_d=$(sed -n 's/.*acnB = \([0-9.]*\)\..*/\1/p' search-run.txt)
[ -n "$acn_d" ] || fail "no acnB in $(cat search-run.txt)"
grep -qx "ACN = $acn_d" QVput.log || fail "ACN did not print $acn_d: $(grep '^ACN' QVput.log)"
grep -qF 'load \inv' QVput.log || fail "inv did not load the INVERSE loops"
exit 0
