#!/bin/bash
# Text objects on the real view window: a filled text is drawn where its
# coordinates put it (counted from the bottom left, or from the top right
# for negative ones), and a click runs its command only when the press and
# the release fall on the same text.
source "$(dirname "$0")/gui_lib.sh"

cat > texts.qvs <<'SCRIPT'
background = #000000
txt on
txt fill on
txt fcolour #ff0000
txt 100 100 alpha "echo alpha >> alpha.txt"
txt 300 100 beta "echo beta >> beta.txt"
txt fcolour #00ff00
txt -60 -60 corner
txt list > list.txt
SCRIPT
gui_start -start "<texts.qvs"
gui_wait_for 20 test -s list.txt || fail "the start-up script did not run"
read -r W H _ _ < <(window_geometry view)
view=$(window_id view)

# The red boxes lie 100 pixels above the bottom; the green one near the
# top right corner.
drawn() {
  gui_shot view shot.png || return 1
  /usr/bin/convert shot.png -crop "80x20+95+$((H - 115))" +repage a.png
  /usr/bin/convert shot.png -crop "60x20+$((W - 70))+45" +repage c.png
  [ "$(count_colour a.png "rgb(255,0,0)")" -gt 300 ] && [ "$(count_colour c.png "rgb(0,255,0)")" -gt 200 ]
}
wait_seconds 20 drawn || fail "the texts are not drawn where their coordinates put them"

# GLUT y of GL y 104: just above each string's base line.
y=$((H - 104))
xdotool mousemove --window "$view" 110 "$y" click 1
gui_wait_for 10 test -s alpha.txt || fail "a click on the text did not run its command"
xdotool mousemove --window "$view" 110 "$y" mousedown 1
xdotool mousemove --window "$view" 310 "$y" mouseup 1
xdotool mousemove --window "$view" 310 "$y" click 1
gui_wait_for 10 test -s beta.txt || fail "a click on the second text did not run its command"
[ "$(wc -l < alpha.txt)" = 1 ] || fail "a press on one text and a release on another ran a command"
[ "$(wc -l < beta.txt)" = 1 ] || fail "the second text ran more than once"
grep -q '^1/0: >alpha< (100.000000, 100.000000, 0.050000) 4098 ' list.txt || fail "listing: $(cat list.txt)"
gui_finish
echo "passed"
