#!/bin/bash
# The four-dimensional view and the pages of the control panel that drive
# tools, with the real windows: the 4D page's example buttons where their
# `button' lines put them (tsinit spins a trefoil, tscheck twists it and
# untwists it), the 4-D box in blue, red and green and the x axis in its
# hue, a polytope file with a bad edge (complained about once, drawn) and
# the 108- and 109-cells of the home, the style-102 wire-frame page read by
# Ghostscript, Reset and the movie toggle, each ending with one prompt
# that the next typed line's echo carries on from; the widgets of every
# page; clicks on the Computations page's
# length button (five explanations in six clicks), the Export page's
# stlout and draw flat, and the Sketch page's x 90.  Buttons are clicked
# at the places `panel info' gives.
source "$(dirname "$0")/gui_lib.sh"
command -v gs >/dev/null || { echo "no gs: skipped"; exit 77; }

# A tesseract of side 6 whose last edge names vertex 99 (read from the
# current folder before the home's polytopes).
{
  echo 16
  for i in $(seq 0 15); do
    echo "$(( i & 1 ? 3 : -3 )) $(( i & 2 ? 3 : -3 )) $(( i & 4 ? 3 : -3 )) $(( i & 8 ? 3 : -3 ))"
  done
  echo 32
  n=0
  for i in $(seq 0 15); do
    for bit in 1 2 4 8; do
      if [ $(( i & bit )) = 0 ]; then
        n=$((n + 1))
        if [ $n = 32 ]; then echo "3 99"; else echo "$i $(( i | bit ))"; fi
      fi
    done
  done
} > 8cell.ascii

gui_start
find_panel
# The widgets of a page, as `panel info' lists them.  Under a heavy load a
# typed line can lose keys, leaving the panel on the page before: the page
# is set again (up to three times) until its first wanted widget is listed.
page_info() {
  local first try
  first=${wants[$1]%%|*}
  for try in 1 2 3; do
    gui_type "panel set $1"
    sleep 0.3
    read_back "panel info" "$1.txt"
    grep -qF -- "$first" "$1.txt" && return
  done
}
# Clicks the centre of the button labelled $1 on the page listed in $2.
click_button() {
  local line x y w h
  line=$(grep -F -e "/$1 at " -e "BUTTON $1/" "$2" | head -1)
  [ -n "$line" ] || fail "no button $1 in $2"
  read -r x y w h < <(echo "$line" | sed 's/.* at  *(\([-0-9.]*\), \([-0-9.]*\)), size (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2 \3 \4/')
  local px py
  px=$(awk -v u="$x" -v d="$w" -v w="$W" -v e="$EX" 'BEGIN { printf "%d", (u + d / 2) / (e / w) + 0.5 }')
  py=$(awk -v v="$y" -v d="$h" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - (v + d / 2) / (e / h) + 0.5 }')
  xdotool mousemove --window "$panel" "$px" "$py" click 1
  sleep 0.4
}

# Every page's widgets.
declare -A wants=(
  [4d]="/Spin at|Start movie/Stop movie|/Reset at|th0 inc|theta2|Hue Mult|Lat Centre|w depth|4D eye| Ortho| Surface| Noupdate| Depth|tsn"
  [sketch]="/Delete all|Load Backdrop|/x 90|/z -90|/random|scale|threshold|/as closed|/hide toggle|centre link|/basic sketching"
  [tc]="/ 1  at|/ @  at|/ o  at|/ e  at|/<-- create|tgvas|tgfuzz|tgspace|tg1off| math"
  [comp]="/length at|/determinant at|/HOMFLY poly|/linking number|/abn at| x at"
  [export]="/psout at|/EPS examples web site|/imgout|squish|/povout|/stlout|CW at|ASCII|Show StL|margin|cyl-rad|/draw flat"
  [lorenz]="x start|z start|sigma| b at| r at"
  [cons]="/create at| auto create|ntor|rtor|Num bead|phiz| twist|ngens"
)
for page in "${!wants[@]}"; do
  page_info "$page"
  IFS='|' read -r -a labels <<< "${wants[$page]}"
  for label in "${labels[@]}"; do
    grep -qF -- "$label" "$page.txt" || fail "page $page lacks \`$label': $(cat "$page.txt")"
  done
done
page_info 4d
grep -qF "BUTTON tsinit/tsinit at  (30.0, 260.0)" 4d.txt || fail "tsinit is not at (30, 260): $(grep tsinit 4d.txt)"
grep -qF "BUTTON tscheck/tscheck at  (5.0, 248.0)" 4d.txt || fail "tscheck is not at (5, 248): $(grep tscheck 4d.txt)"
[ "$(grep -c 'RADIO BUTTON  w at ' 4d.txt)" = 6 ] || fail "not six axis groups on the 4D page"

# Six clicks on length: five explain the command.
page_info comp
gui_type "load 3.1"
for i in 1 2 3 4 5 6; do click_button length comp.txt; done

# Export: stlout (of smooth tubes; the calculator's page drew cylinders)
# and draw flat.
gui_type "mode s"
page_info export
click_button stlout export.txt
gui_wait_for 30 test -s knot.stl || fail "stlout wrote no knot.stl"
click_button "draw flat" export.txt

# Sketch: x 90 turns the link about x.
gui_type "unknot 4 2"
page_info sketch
click_button "x 90" sketch.txt
gui_type "panel set main"
read_back coords coords.txt

# tsinit: a twist-spun trefoil in 4-D mode; the box and the axes.
gui_type "draw normal"
page_info 4d
click_button tsinit 4d.txt
gui_type "4doptions display sca"
gui_type "display"
sleep 1
gui_shot view box.png
for colour in "rgb(0,0,255)" "rgb(255,0,0)" "rgb(0,255,0)" "rgb(255,77,77)"; do
  n=$(count_colour box.png "$colour")
  [ "$n" -gt 30 ] || fail "the 4-D view has $n pixels of $colour"
done

# The polytope with its bad edge, drawn in several frames.
gui_type "4doptions display p 1"
gui_type "display"
gui_type "display"
sleep 1
gui_shot view polytope.png
drawn=$(convert polytope.png -fuzz 3% -fill black -opaque "$(convert polytope.png -format '%[pixel:p{2,2}]' info:)" \
  -fill white +opaque black -format "%[fx:round(mean * w * h)]" info:)
[ "$drawn" -gt 2000 ] || fail "the polytope drew $drawn pixels"
# Choices 6 and 7, the 108-cell and 109-cell of the home, draw many more
# pixels than the tesseract's 32 edges.
for choice in 6 7; do
  gui_type "4doptions display p $choice"
  gui_type "display"
  sleep 1
  gui_shot view "polytope$choice.png"
  many=$(convert "polytope$choice.png" -fuzz 3% -fill black \
    -opaque "$(convert "polytope$choice.png" -format '%[pixel:p{2,2}]' info:)" \
    -fill white +opaque black -format "%[fx:round(mean * w * h)]" info:)
  [ "$many" -gt $((drawn * 2)) ] || fail "choice $choice drew $many pixels, the tesseract $drawn"
done

# The style-102 page of the spun surface.
gui_type "4doptions display s"
gui_type "4dscm = 2"
gui_type "4dsm = 102"
gui_type "display"
gui_wait_for 30 test -s spun-knot.ps || fail "no spun-knot.ps"
gui_type "4dsm = 4"
gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage spun-knot.ps > gs.txt 2>&1 || fail "gs: $(head -3 gs.txt)"
[ "$(grep -c '   P$' spun-knot.ps)" -gt 100 ] || fail "spun-knot.ps has few edges"

# tscheck twists the trefoil for five seconds; Reset; the movie toggle.
click_button tscheck 4d.txt
sleep 6
click_button Reset 4d.txt
gui_type "4dss = 4"
click_button "Start movie" 4d.txt
sleep 1
click_button "Start movie" 4d.txt
# The idle line is gone whatever the second click met.
gui_type "idlefunc"
sleep 0.5

gui_finish

# The lines the page's buttons ran end with one prompt, which the echo of
# the next typed line carries on from.
grep -q "Quorvane> Quorvane>" QVput.log && fail "a prompt printed twice: $(grep -n 'Quorvane> Quorvane>' QVput.log)"
grep -qx "Quorvane> 4doptions display sca" QVput.log || fail "the line typed after tsinit was not echoed whole"
grep -c "bad value of 99 found for b!" QVput.log | grep -qx 1 || fail "the bad edge was not complained about once"
grep -q "link loaded from \`3.1'" QVput.log || fail "tsinit loaded no trefoil"
grep -q "\*\*\* Twisting ... (wait until done)" QVput.log || fail "tscheck did not twist"
grep -q "\*\*\* Done twisting!" QVput.log || fail "tscheck did not finish"
grep -q "Click button again to reset \`inc' sliders to zero." QVput.log || fail "Reset said nothing"
grep -q "Adjust the three \`inc' sliders to non-zero values." QVput.log || fail "the movie did not start"
[ "$(grep -c "Clicking that button is equivalent to entering \`length' into the Command Window" QVput.log)" = 5 ] ||
  fail "not five explanations of length"
grep -q "^Total length" QVput.log || grep -qi "length" QVput.log || fail "length was not run"
grep -q "\*\*\* Executed command \`stlout'" QVput.log || fail "stlout was not run from the page"
grep -q "Use the \`ncur' and \`nseg' sliders to set the surface refinement." QVput.log || fail "draw flat said nothing"
# Bead 1 of the square (0, 2, 0) turned by 90 degrees about x.
grep -qE "<-- +1 --> .*loc = \(-?0\.000, -?0\.000, -?2\.000\)" coords.txt || fail "x 90 did not turn the link: $(cat coords.txt)"
echo "passed"
