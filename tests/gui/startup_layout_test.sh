#!/bin/bash
# The start-up layout on screens of other sizes: on a 1600 x 1000 and a
# 1280 x 800 screen the view, the control panel and the Command Window
# open apart and on the screen, a click on the panel's help button (found
# with `panel info`) opens the help, the view's bottom rows show the view,
# and `wlayout standard` keeps the three apart;
# a -Tile 2 2 1 root window on the wide screen keeps a Command Window of
# three text lines.  Each screen is an X server of the test's own.
source "$(dirname "$0")/gui_lib.sh"
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }


# Whether two rectangles "W H X Y" share a pixel.
overlap() {
  local w1 h1 x1 y1 w2 h2 x2 y2
  read -r w1 h1 x1 y1 <<<"$1"
  read -r w2 h2 x2 y2 <<<"$2"
  [ $x1 -lt $((x2 + w2)) ] && [ $x2 -lt $((x1 + w1)) ] && [ $y1 -lt $((y2 + h2)) ] && [ $y2 -lt $((y1 + h1)) ]
}
help_open() { [ -n "$(xdotool search --pid "$pid" --name "^Quorvane Help$" | head -1)" ]; }
stop_program() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}

# Reads the three windows' geometry into $view, $panel and $command and
# checks that they are apart, on the screen, and that the Command Window
# shows three lines.
apart_on_screen() {
  view=$(geometry_of "Quorvane") && panel=$(geometry_of "Quorvane Control Panel") &&
    command=$(geometry_of "Quorvane Command Window") || fail "a window is missing on $screen $1"
  for pair in "view panel" "view command" "panel command"; do
    set -- "$1" $pair
    overlap "${!2}" "${!3}" && fail "on $screen $1 the $2 window (${!2}) and the $3 window (${!3}) overlap"
  done
  local w ww wh wx wy ch
  for w in view panel command; do
    read -r ww wh wx wy <<<"${!w}"
    [ $wx -ge 0 ] && [ $wy -ge 0 ] && [ $((wx + ww)) -le $sw ] && [ $((wy + wh)) -le $sh ] ||
      fail "on $screen $1 the $w window (${!w}) leaves the screen"
  done
  read -r _ ch _ _ <<<"$command"
  [ "$ch" -ge 63 ] || fail "on $screen $1 the Command Window is $ch pixels high"
}
# A length of the 1280 by 1024 reference screen on this screen.
scaled() { awk -v v="$1" -v s="$2" -v r="$3" 'BEGIN {x = v * s / r; printf "%d\n", x + 0.5}'; }

printf '%s\n' 'panel info > panel.txt' 'winfo > winfo.txt' > layout.qvs

for screen in 1600x1000 1280x800; do
  start_screen $screen
  sw=${screen%x*} sh=${screen#*x}
  rm -f panel.txt winfo.txt
  gui_start -start "<layout.qvs"
  gui_wait_for 20 test -s winfo.txt || fail "no winfo on $screen"
  apart_on_screen "at start-up"

  # The help button's middle on the screen, from its place in panel units
  # and the panel's extent (winfo's max), then a click there.
  read -r bx by bw bh < <(sed -n 's/^BUTTON help\/help at  (\([0-9.]*\), \([0-9.]*\)), size (\([0-9.]*\), \([0-9.]*\)).*/\1 \2 \3 \4/p' panel.txt)
  [ -n "$bx" ] || fail "no help button in panel info: $(cat panel.txt)"
  read -r ex ey < <(sed -n 's/^cpanel: .*max = (\([0-9.]*\), \([0-9.]*\)).*/\1 \2/p' winfo.txt)
  read -r pw ph px py <<<"$panel"
  read -r cx cy < <(awk -v bx=$bx -v by=$by -v bw=$bw -v bh=$bh -v ex=$ex -v ey=$ey -v pw=$pw -v ph=$ph -v px=$px -v py=$py \
    'BEGIN { printf "%d %d\n", px + (bx + bw / 2) * pw / ex, py + ph - (by + bh / 2) * ph / ey }')
  xdotool mousemove $cx $cy click 1
  gui_wait_for 20 help_open || fail "on $screen a click on the help button at ($cx, $cy) opened no help"

  # The view's last rows on the screen are the view's own background.
  read -r vw vh vx vy <<<"$view"
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${vw}x8+$vx+$((vy + vh - 8))" +repage "$work/bottom.png"
  background=$(convert "$work/screen.png" -format "%[pixel:p{$((vx + 2)),$((vy + 2))}]" info:)
  covered=$(( vw * 8 - $(count_colour "$work/bottom.png" "$background") ))
  [ "$covered" -eq 0 ] || fail "on $screen $covered pixels of the view's bottom rows are covered"

  # The `standard` preset scaled to the screen leaves them apart too.
  gui_type "wlayout standard"
  want="$(scaled 1271 $sw 1280) $(scaled 126 $sh 1024) $(scaled 4 $sw 1280) $(scaled 877 $sh 1024)"
  gui_wait_for 20 has_geometry "Quorvane Command Window" "$want" ||
    fail "on $screen wlayout standard left the Command Window at $(geometry_of "Quorvane Command Window"), not $want"
  want="$(scaled 826 $sw 1280) $(scaled 826 $sh 1024) $(scaled 4 $sw 1280) $(scaled 23 $sh 1024)"
  gui_wait_for 20 has_geometry "Quorvane" "$want" || fail "on $screen wlayout standard left the view at $(geometry_of Quorvane)"
  apart_on_screen "after wlayout standard"
  stop_program
done

# A root window as tile 1 of a 2 by 2 grid of the wide screen.
start_screen 1600x1000
rm -f winfo.txt
# Its windows are sub-windows without titles: winfo tells when they are up.
"$program" -log -Tile 2 2 1 -start "<layout.qvs" >stdout.txt 2>stderr.txt &
pid=$!
gui_wait_for 20 test -s winfo.txt || fail "no winfo with -Tile 2 2 1"
read -r th < <(sed -n 's/^command: .*size = ([0-9]*, \([0-9]*\)).*/\1/p' winfo.txt)
[ "${th:-0}" -ge 63 ] || fail "with -Tile 2 2 1 the Command Window is ${th:-no} pixels high: $(cat winfo.txt)"
read -r vh ch < <(awk -F'[(,)]' '/^view:/ { v = $4 } /^command:/ { c = $8 } END { print v + 0, c + 0 }' winfo.txt)
[ "$ch" = "$vh" ] || fail "with -Tile 2 2 1 the Command Window starts at $ch, not below the view ($vh): $(cat winfo.txt)"
stop_program
echo passed
