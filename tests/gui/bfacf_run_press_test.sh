#!/bin/bash
# The engine's page under the real pointer: after the first `bfacf` line
# its four resource scripts run without a complaint, and a press of "run"
# with no knot in the engine complains that nothing is loaded and starts
# no run.  With a knot the toggle reads the engine's state after a press
# and after a typed `bfacf run' or `bfacf stop'.
source "$(dirname "$0")/gui_lib.sh"

gui_start
panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
[ -n "$panel" ] || fail "no control panel window"
gui_type "bfacf init"
gui_type "panel set bfacf 1"
# The scripts are timed lines of at most .4 seconds.
sleep 1.5
gui_type "panel info > page.txt"
gui_wait_for 10 test -s page.txt || fail "no panel info"
grep -qF 'BUTTON run/stop at  (33.0, 114.0), size (25.0, 8.0), panel 262144' page.txt ||
  fail "no run button on the page: $(cat page.txt)"

# Window pixel of a point in panel units (the panel's extent is 160 units
# across, 825 * 160 / 428 up; y counts from the bottom).
read -r W H < <(eval "$(xdotool getwindowgeometry --shell "$panel")"; echo "$WIDTH $HEIGHT")
px() { awk -v u="$1" -v w="$W" 'BEGIN { printf "%d", u / (160 / w) + 0.5 }'; }
py() { awk -v v="$1" -v h="$H" 'BEGIN { e = 825 * 160 / 428; printf "%d", h - v / (e / h) + 0.5 }'; }
# The centre of the run button.
press_run() {
  xdotool mousemove --window "$panel" "$(px 45.5)" "$(py 118)" click 1
  sleep 0.5
}
press_run

# With a knot in the engine the toggle reads what the last command left,
# pressed or typed: the page's picture shows the label drawn.
toggle_reads() {
  rm -f "$2.eps"
  gui_type "panel psout $2.eps"
  gui_wait_for 10 test -s "$2.eps" || fail "no picture of the page ($2)"
  grep -qx "($1) show" "$2.eps" || fail "after $2 the toggle does not read $1: $(grep -E '^\((run|stop)\) show' "$2.eps")"
}
gui_type "bfacf news NNNESSSW"
toggle_reads run loaded
press_run
toggle_reads stop pressed
gui_type "bfacf stop"
toggle_reads run typed-stop
gui_type "bfacf run"
toggle_reads stop typed-run
press_run
toggle_reads run pressed-stop
gui_finish

log=QVput.log
# One complaint, after the page was listed: the press's.
[ "$(grep -c '^ \*\*\* ' "$log")" = 1 ] || fail "complaints: $(grep '^ \*\*\* ' "$log")"
sed -n '/panel info > page.txt/,$p' "$log" | grep -qF " *** nuthin' loaded in BFACF engine" ||
  fail "the press of run did not complain"
# The scripts added their buttons (the Basic subpanel's come from one).
grep -qF 'BUTTON fill 10/fill 10 at  (4.0, 240.0)' page.txt || fail "the scripts' buttons are missing"
exit 0
