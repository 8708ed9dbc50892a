#!/bin/bash
# The help window: `help` opens it centred, sized by its lines and its
# widest line (at most the screen less 10 by 65); the close button and the
# desktop's close gadget close only the help window, and the program goes
# on; a missing help file is reported; `help' alone shows the home's help
# of help.
source "$(dirname "$0")/gui_lib.sh"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
help_window() { xdotool search --pid "$pid" --name "^Quorvane Help$" | head -1; }
help_open() { [ -n "$(help_window)" ]; }
help_closed() { [ -z "$(help_window)" ]; }
help_geometry() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$(help_window)")"
  echo "$WIDTH $HEIGHT $X $Y"
}
# The geometry a file of N lines whose widest line has C characters gets.
expected_geometry() {
  local w=$(($2 * 8 + 10)) h=$(($1 * 15 + 50))
  [ $w -gt $((screen_w - 10)) ] && w=$((screen_w - 10))
  [ $w -lt 487 ] && w=487
  [ $h -gt $((screen_h - 65)) ] && h=$((screen_h - 65))
  echo "$w $h $(((screen_w - w) / 2)) $(((screen_h - h) / 2))"
}
has_help_geometry() { help_open && [ "$(help_geometry)" = "$1" ]; }

mkdir -p help
printf '%s\n' "three lines" "of help" "for the test" > help/three.txt
{
  printf 'line %d\n' $(seq 1 60)
  printf '%0150d\n' 0
  printf 'after the wide one\tcut at the tab, which is wider still than the wide one above it....\n'
  printf '%s\n' '/* left out' "$(printf '%0300d' 0)" '*/'
} > long.txt

printf '%s\n' 'help three' 'help nosuchcommandword > missing.txt' > first.qvs
gui_start -start "<first.qvs"
want=$(expected_geometry 3 12)
gui_wait_for 20 has_help_geometry "$want" || fail "help window is $(help_geometry), expected $want"
[ "$(cat missing.txt)" = " *** No help for command \`nosuchcomma' available yet" ] ||
  fail "missing help said: $(cat missing.txt)"

# Another file replaces the window: 62 lines, the widest 150 characters.
gui_type "help popup long.txt"
want=$(expected_geometry 62 150)
gui_wait_for 20 has_help_geometry "$want" || fail "long help window is $(help_geometry), expected $want"
[ "$(xdotool search --pid "$pid" --name "^Quorvane Help$" | wc -l)" = 1 ] || fail "the old help window stayed"

# The text is longer than the window: dragging it up scrolls it, and
# dragging it down again stops at the top, where it started.
help_shot() { import -window "$(help_window)" "$1"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
read -r w h _ < <(help_geometry)
wait_seconds 10 help_shot top.png || fail "no picture of the help window"
xdotool mousemove --window "$(help_window)" $((w / 2)) $((h / 2)) mousedown 1 \
  mousemove --window "$(help_window)" $((w / 2)) $((h / 2 - 150)) mouseup 1
scrolled() { help_shot now.png && ! same_picture top.png now.png; }
wait_seconds 10 scrolled || fail "dragging the text up did not scroll it"
xdotool mousemove --window "$(help_window)" $((w / 2)) 100 mousedown 1 \
  mousemove --window "$(help_window)" $((w / 2)) $((h - 100)) mouseup 1
at_top() { help_shot now.png && same_picture top.png now.png; }
wait_seconds 10 at_top || fail "dragging the text down went past its top"
# The button lights up under the pointer.
lit() { help_shot now.png && [ "$(count_colour now.png "rgb(255,204,153)")" -gt 500 ]; }
lit && fail "the button is lit before the pointer is over it"
xdotool mousemove --window "$(help_window)" $((w / 2)) $((h - 26))
wait_seconds 10 lit || fail "the button did not light up under the pointer"
xdotool mousemove --window "$(help_window)" $((w / 2)) $((h / 2))

# The desktop's close gadget closes the help window, not the program.
python3 "$(dirname "$0")/close_gadget.py" "$(help_window)" || fail "could not send the close message"
gui_wait_for 20 help_closed || fail "the close gadget left the help window open"
wait_seconds 1 program_ended && fail "the close gadget ended the program"
window_exists command || fail "the Command Window went with the help window"

# The program goes on: help opens again, and its button closes it.
gui_type "help three"
want=$(expected_geometry 3 12)
gui_wait_for 20 has_help_geometry "$want" || fail "help did not open again: $(help_geometry)"
read -r w h _ < <(help_geometry)
xdotool mousemove --window "$(help_window)" $((w / 2)) $((h - 26)) click 1
gui_wait_for 20 help_closed || fail "the close window button left the help window open"

# `help' alone opens the home's help of help, which lists every command.
text="$resources/basic/help/help.txt"
want=$(expected_geometry "$(wc -l < "$text")" "$(awk '{ if (length > w) w = length } END { print w }' "$text")")
gui_type "help"
gui_wait_for 20 has_help_geometry "$want" || fail "help alone gave $(help_geometry), expected $want"
gui_finish
echo "passed"
