#!/bin/bash
# Sketch mode on the real view window: a left click lays a bead under the
# plane z = 0 (at -alpha), Shift+left and the middle button lay beads over
# it (at +alpha), each on the mouse ray of the click; the printed heights
# and positions are those of the beads the link then holds.
source "$(dirname "$0")/gui_lib.sh"

cat > sketch.qvs <<'SCRIPT'
sketch
echo ready > ready.txt
SCRIPT
gui_start -start "<sketch.qvs"
gui_wait_for 20 test -s ready.txt || fail "the start-up script did not run"
read -r W H _ _ < <(window_geometry view)
view=$(window_id view)
cx=$((W / 2)) cy=$((H / 2))

xdotool mousemove --window "$view" "$cx" "$cy" click 1
xdotool mousemove --window "$view" $((cx + 100)) "$cy" keydown shift click 1 keyup shift
xdotool mousemove --window "$view" $((cx + 100)) $((cy - 100)) click 2
gui_type "coords > coords.txt"
gui_wait_for 10 test -s coords.txt || fail "coords wrote nothing"
# The log holds the printed lines once the program has ended.
gui_finish
for b in 0 1 2; do
  grep -q "Bead #$b at" QVput.log || fail "click $((b + 1)) laid no bead"
done

# Where the default camera (60 degrees, distance 8, scale 0.35) puts the
# mouse ray of a click d pixels right of the centre on the plane z.
expected_x() {
  awk -v d="$1" -v h="$H" -v z="$2" 'BEGIN { t = sin(atan2(1,1)*4/6) / cos(atan2(1,1)*4/6); printf "%.3f\n", d / (h / 2) * t * (8 - 0.35 * z) / 0.35 }'
}
near() {
  awk -v a="$1" -v b="$2" -v e="$3" 'BEGIN { exit !((a - b) < e && (b - a) < e) }'
}
bead_line() {
  grep -o "Bead #$1 at ([^)]*)" QVput.log | head -1 | tr -d '(),' | awk '{print $4, $5, $6}'
}
read -r x0 y0 z0 < <(bead_line 0)
read -r x1 y1 z1 < <(bead_line 1)
read -r x2 y2 z2 < <(bead_line 2)
[ "$z0" = "-0.400" ] || fail "the left click's bead is at z = $z0, not -alpha"
[ "$z1" = "0.400" ] || fail "the Shift+left click's bead is at z = $z1, not +alpha"
[ "$z2" = "0.400" ] || fail "the middle click's bead is at z = $z2, not +alpha"
near "$x0" 0 0.1 && near "$y0" 0 0.1 || fail "the centre click's bead is at $x0 $y0"
e1=$(expected_x 100 0.4)
near "$x1" "$e1" 0.1 && near "$y1" 0 0.1 || fail "the bead 100 px right is at $x1 $y1, not near $e1 0"
near "$x2" "$e1" 0.1 && near "$y2" "$e1" 0.1 || fail "the bead 100 px right and up is at $x2 $y2, not near $e1 $e1"
# The link holds the printed beads: one open component of three.
for b in 0 1 2; do
  eval "x=\$x$b y=\$y$b z=\$z$b"
  grep -Eq "^ *[0-9]+ <-- +$b --> +[0-9]+ +loc = \\($x, $y, $z\\)" coords.txt ||
    fail "coords does not show bead $b at ($x, $y, $z): $(cat coords.txt)"
done
echo "passed"
