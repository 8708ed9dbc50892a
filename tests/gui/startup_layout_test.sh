#!/bin/bash
# The start-up layout on screens of 1600 x 1000 and 1280 x 800 (each on an
# X server of the test's own) and on the suite's screen: the Command Window
# covers neither the view window nor the control panel (whose bottom row
# holds undo/reset/help/exit), every window lies on the screen, and the
# Command Window keeps at least three text lines (62 pixels).  In a tile of
# -Tile 2 2 1 the command area below the view keeps them too.
source "$(dirname "$0")/gui_lib.sh"
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
command -v xwininfo >/dev/null || { echo "no xwininfo: skipped"; exit 77; }

servers=()
stop_servers() {
  local s
  for s in "${servers[@]}"; do kill "$s" 2>/dev/null; done
}
trap 'stop_servers; cleanup' EXIT

# Rectangles "W H X Y" overlap?
overlap() {
  local aw ah ax ay bw bh bx by
  read -r aw ah ax ay <<<"$1"
  read -r bw bh bx by <<<"$2"
  [ $ax -lt $((bx + bw)) ] && [ $bx -lt $((ax + aw)) ] && [ $ay -lt $((by + bh)) ] && [ $by -lt $((ay + ah)) ]
}
on_screen() {
  local w h x y
  read -r w h x y <<<"$1"
  [ $x -ge 0 ] && [ $y -ge 0 ] && [ $((x + w)) -le $2 ] && [ $((y + h)) -le $3 ]
}
check_layout() {
  local sw sh view panel command
  read -r sw sh < <(xdotool getdisplaygeometry)
  gui_start
  panel_window=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
  [ -n "$panel_window" ] || fail "no control panel on ${sw}x$sh"
  view=$(window_geometry view)
  command=$(window_geometry command)
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$panel_window")"
  panel="$WIDTH $HEIGHT $X $Y"
  ! overlap "$command" "$view" || fail "on ${sw}x$sh the Command Window ($command) covers the view ($view)"
  ! overlap "$command" "$panel" || fail "on ${sw}x$sh the Command Window ($command) covers the panel ($panel)"
  ! overlap "$view" "$panel" || fail "on ${sw}x$sh the view ($view) covers the panel ($panel)"
  for g in "$view" "$panel" "$command"; do
    on_screen "$g" "$sw" "$sh" || fail "on ${sw}x$sh a window ($g) is off the screen"
  done
  [ "$(echo "$command" | cut -d' ' -f2)" -ge 62 ] || fail "on ${sw}x$sh the Command Window is $command"
  gui_finish
}

for size in 1600x1000 1280x800; do
  Xvfb -displayfd 3 -screen 0 ${size}x24 -nolisten tcp 3>"$work/display-$size" 2>/dev/null &
  servers+=($!)
  gui_wait_for 10 test -s "$work/display-$size" || fail "no X server of $size"
  DISPLAY=:$(cat "$work/display-$size") check_layout
done
check_layout

# A tile of -Tile 2 2 1: the view, the panel and the command area are
# subwindows of one window.
start_program -Tile 2 2 1
gui_wait_for 20 window_exists view || fail "no tile window"
sleep 1
heights=$(xwininfo -id "$(window_id view)" -children | sed -n 's/.*(has no name): ()  \([0-9]*\)x\([0-9]*\)+0+\([0-9]*\) .*/\2 \3/p')
command_height=$(echo "$heights" | awk '$2 > 0 { print $1 }' | head -1)
[ -n "$command_height" ] || fail "no command area in the tile: $heights"
[ "$command_height" -ge 62 ] || fail "the tile's command area is $command_height pixels high"
kill "$pid"
pid=""
echo "passed"
