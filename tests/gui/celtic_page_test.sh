#!/bin/bash
# The Celtic designer in the real view window, started from a -start
# script that gives the designer a blue background and enters its page:
# the view shows the first grid (4 x 2 cells, twice as wide as high, in
# the primary grid's colour); a click on the edge between the first two
# cells sets a primary breakline and retraces (auto diagram), so the
# breakline and the strands appear; the keys c (clear), d (drop the paths)
# and r (trace) act; a colour target typed in the Command Window recolours
# the grid; Escape leaves the page for the Main page and gives the view
# back to the link, and so does leaving the page with `panel set'.  The
# designer keeps its own scale between visits and the link gets its own
# back.
source "$(dirname "$0")/gui_lib.sh"

cat > start.qvs <<'END'
scale = 0.7
celtic colour bg blue
panel set CELTIC
END
gui_start -start "<start.qvs"
view=$(window_id view)

shot() {
  xdotool mousemove --window "$view" 2 2
  sleep 0.4
  gui_shot view "$work/view.png"
}
pixels() { count_colour "$work/view.png" "$1"; }
GRID="rgb(0,102,102)" BREAKLINE="rgb(255,153,0)" BLUE="rgb(0,0,255)" RED="rgb(255,0,0)"
# The first strand's colour: hue 33, saturation 0.8, value 1.
STRAND="rgb(255,163,51)"

gui_wait_for 10 bash -c "import -window $view $work/view.png && [ \$(convert $work/view.png -fuzz 4% -transparent '$BLUE' -alpha extract -format '%[fx:round((1 - mean) * w * h)]' info:) -gt 100000 ]" ||
  fail "the designer's blue background did not appear"
shot
[ "$(pixels "$GRID")" -gt 500 ] || fail "no primary grid drawn"
# The grid's extent on the screen.
read -r gw gh gx gy < <(convert "$work/view.png" -fuzz 4% -fill black +opaque "$GRID" -fill white -opaque "$GRID" \
  -trim -format "%w %h %X %Y" info: | tr -d '+')
awk -v w="$gw" -v h="$gh" 'BEGIN { r = w / h; exit !(r > 1.9 && r < 2.1) }' || fail "grid of $gw x $gh pixels is not 4 x 2"
[ "$(pixels "$STRAND")" -lt 20 ] || fail "strands drawn before any trace"
[ "$(pixels "$BREAKLINE")" -lt 5 ] || fail "breaklines before any click"

# The edge between cells 0 and 1: a quarter across, a quarter down.
ex=$((gx + gw / 4))
ey=$((gy + gh / 4))
xdotool mousemove --window "$view" "$ex" "$ey"
sleep 0.3
xdotool mousemove --window "$view" "$ex" $((ey + 1))
sleep 0.3
xdotool click 1
shot
[ "$(pixels "$BREAKLINE")" -gt 20 ] || fail "no breakline after the click"
[ "$(pixels "$STRAND")" -gt 200 ] || fail "no strands after the click (auto diagram)"

xdotool windowfocus --sync "$view"
xdotool key c
shot
[ "$(pixels "$BREAKLINE")" -lt 5 ] || fail "the key c left breaklines"
xdotool windowfocus --sync "$view"
xdotool key d
shot
[ "$(pixels "$STRAND")" -lt 20 ] || fail "the key d left the strands"
xdotool windowfocus --sync "$view"
xdotool key r
shot
[ "$(pixels "$STRAND")" -gt 200 ] || fail "the key r traced no strands"

gui_type "celtic colour p red"
shot
[ "$(pixels "$RED")" -gt 500 ] || fail "the colour target p did not recolour the grid"
[ "$(pixels "$GRID")" -lt 20 ] || fail "the old grid colour is still drawn"

xdotool windowfocus --sync "$view"
xdotool key Escape
sleep 0.5
shot
[ "$(pixels "$BLUE")" -lt 1000 ] || fail "Escape left the designer's picture in the view"
kill -0 "$pid" 2>/dev/null || fail "Escape ended the program"
scale_is() {
  rm -f scale.txt
  gui_type "echo \\pscale > scale.txt"
  gui_wait_for 10 test -s scale.txt || fail "no scale read back"
  awk -v want="$1" '{ d = $1 - want; exit !(d < 1e-6 && d > -1e-6) }' scale.txt ||
    fail "scale $(cat scale.txt) where $1 was expected ($2)"
}
scale_is 0.7 "the link's scale after Escape"
gui_type "panel set CELTIC"
shot
[ "$(pixels "$BLUE")" -gt 100000 ] || fail "the page did not come back"
[ "$(pixels "$RED")" -gt 500 ] || fail "the grid did not come back"
scale_is 1.5 "the designer's first scale"
gui_type "scale = 2"
gui_type "panel set Main"
shot
[ "$(pixels "$BLUE")" -lt 1000 ] || fail "leaving the page kept the designer's picture"
scale_is 0.7 "the link's scale after leaving"
gui_type "panel set CELTIC"
scale_is 2 "the designer's scale on coming back"
gui_type "panel set Main"
gui_finish
