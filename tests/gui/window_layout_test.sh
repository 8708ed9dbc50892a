#!/bin/bash
# Window layout commands change the real windows: resize with sizes, an
# origin and an aspect ratio, a preset layout scaled to the screen, a
# named window; winfo reports the geometry and saves it as a script.
source "$(dirname "$0")/gui_lib.sh"

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
# A length of the 1280 by 1024 reference screen on this screen.
scaled() { awk -v v="$1" -v s="$2" -v r="$3" 'BEGIN {x = v * s / r; printf "%d\n", x + 0.5}'; }

has_geometry() { [ "$(window_geometry "$1")" = "$2" ]; }
expect_geometry() {
  gui_wait_for 20 has_geometry "$1" "$2" || fail "$1 window is $(window_geometry "$1"), expected $2"
}

gui_start
gui_type "resize 600 400 10"
expect_geometry view "600 400 10 10"
gui_type "resize 800 16:9"
expect_geometry view "800 450 10 10"
gui_type "resize square"
expect_geometry view "450 450 10 10"
gui_type "resize command 600 100"
read -r _ _ cx cy < <(window_geometry command)
expect_geometry command "600 100 $cx $cy"
gui_type "wlayout compact"
expect_geometry view "$(scaled 384 $screen_w 1280) $(scaled 384 $screen_h 1024) $(scaled 5 $screen_w 1280) $(scaled 87 $screen_h 1024)"
expect_geometry command "$(scaled 701 $screen_w 1280) $(scaled 270 $screen_h 1024) $(scaled 397 $screen_w 1280) $(scaled 201 $screen_h 1024)"
# Full screen, and back with the toggle; then full screen again and back
# with Esc typed in the Command Window.
gui_type "fullscreen"
has_size() { read -r w h _ < <(window_geometry "$1"); [ "$w $h" = "$2" ]; }
gui_wait_for 20 has_size view "$screen_w $screen_h" || fail "fullscreen left the view at $(window_geometry view)"
read -r vw vh vx vy < <(echo "$(scaled 384 $screen_w 1280) $(scaled 384 $screen_h 1024) $(scaled 5 $screen_w 1280) $(scaled 87 $screen_h 1024)")
gui_type "fullscreen toggle"
expect_geometry view "$vw $vh $vx $vy"
gui_type "fullscreen"
gui_wait_for 20 has_size view "$screen_w $screen_h" || fail "fullscreen left the view at $(window_geometry view)"
xdotool windowfocus --sync "$(window_id command)"
xdotool key Escape
expect_geometry view "$vw $vh $vx $vy"
gui_type "resize 40:1"
gui_type "winfo layout"
gui_wait_for 20 test -s layout.qvs || fail "winfo wrote no layout script"
gui_finish

grep -q "^ \*\*\* uncomfortable with an aspect ratio of 40:1$" QVput.log || fail "40:1 was not refused"
grep -q "^resize view window to 800x450 (16:9 aspect ratio)$" QVput.log || fail "no aspect ratio report"
grep -q "^view:  ID = [0-9]*, size = ($vw, $vh), orig = ($vx, $vy), min = (-1.00, -1.00), max = (1.00, 1.00).$" QVput.log ||
  fail "winfo does not report the view window"
grep -q "^Window layout saved to file \`layout.qvs'.$" QVput.log || fail "no layout message"
[ "$(tail -1 layout.qvs)" = "resize view $vw $vh $vx $vy" ] || fail "the layout script ends with $(tail -1 layout.qvs)"
[ "$(head -1 layout.qvs | cut -d' ' -f1-2)" = "resize command" ] || fail "the layout script starts with $(head -1 layout.qvs)"
echo "passed"
