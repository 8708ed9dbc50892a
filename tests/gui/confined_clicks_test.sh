#!/bin/bash
# A loaded file's command section makes a button, a selection action and a
# colour-menu entry; each line would write a file and start a shell.  When
# the user clicks them, each line runs confined: its file and shell parts
# are refused and its harmless part (a setting of its own) runs.  An entry
# the user adds to the same menu runs as it is.
source "$(dirname "$0")/gui_lib.sh"

# The ring of `unknot` saved by the program, with a COMM section for each
# line given put before its end (a section holds at most 180 bytes).
planted_ring() {
  local line n
  printf 'unknot\nsave ring.k\n' | "$program" -nographics >/dev/null 2>&1
  head -c -8 ring.k
  for line in "$@"; do
    n=${#line}
    printf 'COMM\0\0'
    printf "\\$(printf '%03o' $((n >> 8 & 255)))\\$(printf '%03o' $((n & 255)))"
    printf '%s' "$line"
  done
  printf 'endf\n\n\n\n'
}
# What each kept line tries: KIND.txt, a shell, and hincr = VALUE.
kept() { echo "hincr = $2;echo planted > $1.txt;.touch shell-$1.txt"; }
planted_ring "button main Planted \"$(kept button 22)\" 110 278 40 8" "select action 0 ring \"$(kept select 11)\"" \
  "panel colmenu Planted \"$(kept menu 33)\"" > planted.k
[ -s planted.k ] && [ -s ring.k ] || fail "no ring saved"
# The file is loaded once the start-up script of the panel pages has added
# its colour-menu entries.
cat > late.qvs <<'SCRIPT'
load planted.k
panel set main
select on
echo ready > ready.txt
SCRIPT
echo 'tfunc 1 "<late.qvs"' > start.qvs

gui_start -start "<start.qvs"
gui_wait_for 20 test -s ready.txt || fail "the file was not loaded"

# hincr as the program has it now.
hincr_is() {
  rm -f value.txt
  gui_type "parameters hincr > value.txt"
  gui_wait_for 10 test -s value.txt || return 1
  awk -v want="$1" '$1 == "hincr" && $3 == want { found = 1 } END { exit !found }' value.txt
}

# The ring's bead 0 on the view window (as in select_click_test.sh).
read -r W H _ _ < <(window_geometry view)
view=$(window_id view)
x=$(awk -v w="$W" -v h="$H" 'BEGIN { t = sin(atan2(1,1)*4/6) / cos(atan2(1,1)*4/6); printf "%d\n", w / 2 + 8.25 * 0.35 / (8 * t) * h / 2 + 0.5 }')
xdotool mousemove --window "$view" 10 10 click 1
xdotool mousemove --window "$view" "$x" $((H / 2 + 1)) sleep 0.2 click 1
hincr_is 11 || fail "the click on the ring ran no selection action ($(cat value.txt))"
gui_type "select off"

# The button at 110..150 x 278..286 panel units on the Main page, right
# of the catalogue heading.
panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
[ -n "$panel" ] || fail "no control panel window"
read -r PW PH < <(xdotool getwindowgeometry --shell "$panel" | sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | paste -sd' ')
px=$(awk -v w="$PW" 'BEGIN { printf "%d", 130 / (160 / w) + 0.5 }')
py=$(awk -v h="$PH" 'BEGIN { ey = 825 * 160 / 428; printf "%d", h - 282 / (ey / h) + 0.5 }')
xdotool mousemove --window "$panel" "$px" "$py" click 1
hincr_is 22 || fail "the click on the button at $px,$py ran nothing ($(cat value.txt))"

# Main menu (7 entries) > Control panel (31) > Colour scheme: the two
# entries of the start-up script, the file's, then the user's.
init_entries=$(grep -c '^panel colmenu' "$resources/resource/interface/init.qvs")
choose 7 1 31 0 $((init_entries + 1)) "$init_entries"
hincr_is 33 || fail "the file's colour-menu entry ran nothing ($(cat value.txt))"
gui_type "panel colmenu Mine \"echo mine > mine.txt;hincr = 44\""
choose 7 1 31 0 $((init_entries + 2)) $((init_entries + 1))
hincr_is 44 || fail "the user's colour-menu entry ran nothing ($(cat value.txt))"
gui_finish

for kind in button select menu; do
  [ -e $kind.txt ] && fail "the file's $kind wrote $kind.txt"
  [ -e shell-$kind.txt ] && fail "the file's $kind started a shell"
done
[ -s mine.txt ] || fail "the user's own entry wrote nothing"
refusals=$(grep -c "\`echo >' refused: a loaded file's commands write no files" QVput.log)
[ "$refusals" = 3 ] || fail "$refusals file refusals, expected 3"
alerts=$(grep -c "program start refused: a loaded file's commands start no programs" QVput.log)
[ "$alerts" = 3 ] || fail "$alerts shell refusals, expected 3"
echo "passed"
