#!/bin/bash
# Every shipped window layout on screens of 1280 x 800, 1366 x 768 and
# 1600 x 1000: the window-layout menu's "mv" and "sstereo test" entries
# (chosen in the real menu) and the `wlayout` words place the view, the
# control panel and the Command Window at their places on the 1280 x 1024
# reference screen scaled to the screen, every window wholly on the
# screen and the Command Window at least three lines high.  Each screen is
# an X server of the test's own.
source "$(dirname "$0")/gui_lib.sh"
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }


# "W H X Y" on the reference screen scaled to this one (halves rounded
# up); a window that reaches the reference screen's edge ends at the
# screen's.
scaled() {
  awk -v w="$1" -v h="$2" -v x="$3" -v y="$4" -v sw="$sw" -v sh="$sh" 'BEGIN {
    fx = sw / 1280; fy = sh / 1024
    w = int(w * fx + 0.5); h = int(h * fy + 0.5); x = int(x * fx + 0.5); y = int(y * fy + 0.5)
    if (x + w > sw) w = sw - x
    if (y + h > sh) h = sh - y
    printf "%d %d %d %d\n", w, h, x, y }'
}
stop_program() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

# How a layout is chosen ("menu N": entry N of the window-layout menu, the
# first entry of the Command Window's menu; else the line typed), then the
# Command Window, control panel and view on the reference screen.
layouts=$(cat <<'TABLE'
menu 5|640 330 4 540|344 663 660 23|640 480 4 23
wlayout standard|1271 126 4 877|428 825 843 23|826 826 4 23
menu 7|900 300 4 690|155 300 920 690|1272 636 4 23
wlayout right|290 388 990 614|290 566 990 23|979 979 4 23
wlayout left|290 388 4 614|290 566 4 23|979 979 298 23
wlayout compact|701 270 397 201|171 333 914 87|384 384 5 87
wlayout movie|640 330 4 540|344 663 660 23|640 480 4 23
wlayout sstereo|900 300 4 690|155 300 920 690|1272 636 4 23
TABLE
)

for screen in 1280x800 1366x768 1600x1000; do
  start_screen $screen
  sw=${screen%x*} sh=${screen#*x}
  gui_start
  while IFS='|' read -r how command panel view; do
    case $how in
      menu*) choose 7 0 12 "${how#menu }" ;;
      *) gui_type "$how" ;;
    esac
    for w in "Quorvane Command Window:$command" "Quorvane Control Panel:$panel" "Quorvane:$view"; do
      title=${w%%:*}
      want=$(scaled ${w#*:})
      # The Command Window keeps three lines (63 pixels) on a low screen.
      if [ "$title" = "Quorvane Command Window" ]; then
        read -r ww wh wx wy <<<"$want"
        [ "$wh" -ge 63 ] || want="$ww 63 $wx $wy"
      fi
      gui_wait_for 20 has_geometry "$title" "$want" ||
        fail "on $screen after $how the window \"$title\" is at $(geometry_of "$title"), not $want"
      read -r ww wh wx wy <<<"$want"
      [ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le "$sw" ] && [ $((wy + wh)) -le "$sh" ] ||
        fail "on $screen after $how the window \"$title\" ($want) leaves the screen"
    done
  done <<<"$layouts"
  gui_finish
  grep -n ' \*\*\* ' QVput.log && fail "complaints from the layouts on $screen"
done
echo passed
