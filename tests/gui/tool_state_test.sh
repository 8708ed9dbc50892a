#!/bin/bash
# What one tool leaves for the next, with the real windows: a load after
# the equation picture of `tsolver' shows the loaded link (and the link
# stays it), and so does a load after the reaction-path tree and after the
# graph scenes of `3drpath' (reaction paths, shortest paths,
# neighbourhood), each made from the home's distance file, and so does a
# construction after the tree; the 4-D movie stops when the 4D page is
# left; a spin plane still shown after a load says how to hide it, and
# `special -spin' hides it; `ldna draw 57' draws no
# geometry before a search places it and says how to end it; the
# Benchmarks page says what it reset and keeps the link aside.
source "$(dirname "$0")/gui_lib.sh"
# The constructor programs are in the build tree's home.
export QUORVANE_HOME=$(dirname "$program")/../share/quorvane
[ -x "$QUORVANE_HOME/resource/Linuxi/QV-cons-Nexalon" ] || [ -x "$QUORVANE_HOME/resource/Linux/QV-cons-Nexalon" ] ||
  { echo "no constructor programs: skipped"; exit 77; }

gui_start
find_panel
beads() { read_back "echo \\pnbeads" n.txt; cat n.txt; }
has_beads() { [ "$(beads)" != 0 ]; }
# The messages are read in the log once the program has ended.
logged() { grep -qF -- "$1" QVput.log || fail "no \`$1' in the Command Window"; }

# The equation picture, then a load.
gui_type "tsolver 1 1 3 1"
wait_seconds 30 has_beads || fail "tsolver 1 1 3 1 made no picture"
sleep 1
gui_type "load 5.2"
sleep 1
[ "$(beads)" = 141 ] || fail "after load 5.2 the link has $(cat n.txt) beads"
gui_shot view loaded.png
gui_type "load 5.2"
gui_type "display"
sleep 0.5
gui_shot view again.png
[ "$(compare -metric AE loaded.png again.png null: 2>&1)" = 0 ] || fail "the view after the picture is not the loaded link"

# The tree and the graph scenes, each followed by a load.  Pixels of the
# tree's boxes, of the graphs' node spheres and of the trefoil's orange
# tube tell them apart.
tool_shown() {
  gui_shot view tool.png || return 1
  [ "$(convert tool.png -fuzz $2 -transparent "$1" -alpha extract -format "%[fx:round((1 - mean) * w * h)]" info:)" -gt 150 ]
}
knot_shown() {
  gui_shot view knot.png || return 1
  local orange spheres boxes
  orange=$(convert knot.png -fuzz 20% -transparent "rgb(214,118,0)" -alpha extract -format "%[fx:round((1 - mean) * w * h)]" info:)
  spheres=$(convert knot.png -fuzz 8% -transparent "rgb(150,132,111)" -alpha extract -format "%[fx:round((1 - mean) * w * h)]" info:)
  boxes=$(count_colour knot.png "rgb(25,64,102)")
  echo "$orange orange, $spheres sphere and $boxes box pixels" > knot.txt
  [ "$orange" -gt 3000 ] && [ "$spheres" -lt 50 ] && [ "$boxes" -lt 50 ]
}
for line in "rpath 5 3|rgb(25,64,102)|4%" "3drpath 11 5|rgb(150,132,111)|8%" \
  "3drpath shortest 1 1 5 3|rgb(150,132,111)|8%" "3drpath neighbours 3 1|rgb(150,132,111)|8%"; do
  IFS='|' read -r words colour fuzz <<< "$line"
  gui_type "tsolver $words"
  wait_seconds 30 tool_shown "$colour" "$fuzz" || fail "tsolver $words drew no picture"
  gui_type "load 3.1"
  wait_seconds 10 knot_shown || fail "after tsolver $words, load 3.1 shows $(cat knot.txt)"
done
# A construction after the tree shows its link too.
link_shown() {
  gui_shot view link.png || return 1
  local drawn boxes
  drawn=$(convert link.png -fuzz 4% -transparent "rgb(68,68,68)" -alpha extract -format "%[fx:round(mean * w * h)]" info:)
  boxes=$(count_colour link.png "rgb(25,64,102)")
  echo "$drawn drawn and $boxes box pixels" > link.txt
  [ "$drawn" -gt 3000 ] && [ "$boxes" -lt 50 ]
}
gui_type "tsolver rpath 5 3"
wait_seconds 30 tool_shown "rgb(25,64,102)" 4% || fail "the tree was not shown again"
gui_type "torus 2 3 91"
wait_seconds 10 link_shown || fail "after the tree, torus 2 3 91 shows $(cat link.txt)"

# The 4-D movie, started with its button, stops with the page.
gui_type "load 3_1"
gui_type "panel set 4d"
sleep 0.5
read_back "panel info" fourd.txt
line=$(grep -F "BUTTON Start movie/Stop movie at " fourd.txt | head -1)
[ -n "$line" ] || fail "no movie button"
read -r x y w h < <(echo "$line" | sed 's/.* at  *(\([-0-9.]*\), \([-0-9.]*\)), size (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2 \3 \4/')
px=$(awk -v u="$x" -v d="$w" -v w="$W" -v e="$EX" 'BEGIN { printf "%d", (u + d / 2) / (e / w) + 0.5 }')
py=$(awk -v v="$y" -v d="$h" -v h="$H" -v e="$EY" 'BEGIN { printf "%d", h - (v + d / 2) / (e / h) + 0.5 }')
xdotool windowraise "$panel"
xdotool mousemove --window "$panel" "$px" "$py" click 1
sleep 1
gui_type "panel set main"
gui_type "load 4_1"
gui_type "display"
sleep 0.5
gui_shot view one.png
sleep 1
gui_shot view two.png
[ "$(compare -metric AE one.png two.png null: 2>&1)" = 0 ] || fail "the view still changes after the 4D page was left"

# A spin plane set on the 4D page and still shown after it and on the
# next link.
gui_type "load 3_1"
gui_type "panel set 4d"
gui_type "splane 0 20"
gui_type "display"
gui_type "panel set main"
gui_type "load 4_1"
gui_type "display"
sleep 0.5
gui_shot view shown.png
# `special -spin' hides it, as the messages say: the view is the plain
# link's, without a `display'.
gui_type "special -spin"
sleep 0.5
gui_shot view hidden.png
gui_type "load 4_1"
gui_type "display"
sleep 0.5
gui_shot view plain.png
[ "$(compare -metric AE shown.png plain.png null: 2>&1)" != 0 ] || fail "the spin plane was not shown on the next link"
[ "$(compare -metric AE hidden.png plain.png null: 2>&1)" = 0 ] || fail "special -spin did not hide the spin plane"

# The looping draw mode kept from a session draws nothing before a search.
gui_type "load 3_1"
gui_type "ldna draw 1"
gui_type "display"
sleep 0.5
gui_shot view plain.png
gui_type "ldna draw 57"
gui_type "display"
sleep 0.5
gui_shot view drawn.png
[ "$(compare -metric AE plain.png drawn.png null: 2>&1)" = 0 ] || fail "ldna draw 57 drew over the knot before a search"
gui_type "ldna draw 1"

# The Benchmarks page.
gui_type "load 3_1"
gui_type "panel set 13"
sleep 1
[ "$(beads)" = 0 ] || fail "the Benchmarks page left $(cat n.txt) beads"
gui_type "load \\.before-bench"
[ "$(beads)" = 92 ] || fail "the link kept aside has $(cat n.txt) beads"
gui_finish
logged "Equation picture closed: the link is shown."
logged "Reaction-path tree closed: the link is shown."
logged "Adjust the three"
logged "The 4-D movie stopped on leaving the 4D page (\`Start movie' there runs it again)."
logged "The spin plane stays shown: \`special -spin' hides it."
logged "The spin plane is still shown: \`special -spin' hides it."
logged "DNA looping geometry (draw mode 57) is drawn over the view once a search or \`ldna read' places it: \`ldna draw 1' ends it."
logged "the link before it is kept: \`load \\.before-bench' brings it back."
echo "passed"
