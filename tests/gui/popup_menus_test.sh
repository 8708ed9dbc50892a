#!/bin/bash
# The pop-up menus on the Command Window's right button: the web entries
# of the WWW, YouTube and Manuals menus (and the Nexalon menu inside
# Manuals) reach `www`, which hands their addresses to the desktop opener;
# a stand-in first on PATH records them.  GLUT's menus are windows named
# "freeglut menu"; an entry's place follows from its menu's geometry.
source "$(dirname "$0")/gui_lib.sh"

mkdir -p bin
cat > bin/xdg-open <<'OPENER'
#!/bin/sh
printf '%s\n' "$1" >> opened.txt
OPENER
chmod +x bin/xdg-open
export PATH=$work/bin:$PATH

# The shown menus, from left to right, as "X Y WIDTH HEIGHT".
shown_menus() {
  local w WINDOW X Y WIDTH HEIGHT SCREEN
  for w in $(xdotool search --onlyvisible --name "^freeglut menu$"); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "$X $Y $WIDTH $HEIGHT"
  done | sort -n
}
menus_shown() { [ "$(shown_menus | wc -l)" = "$1" ]; }
# Moves the pointer to entry I (from 0) of the K-th shown menu (from 1),
# which has N entries, 25 pixels in from its left.
to_entry() {
  local x y w h
  read -r x y w h < <(shown_menus | sed -n "$1p")
  xdotool mousemove $((x + 25)) $((y + 2 + (h - 4) * (2 * $3 + 1) / (2 * $2)))
}
# Opens the main menu, follows the submenus given as "N I" pairs (the
# entries of the menu shown and the one to take), and clicks the last.
choose() {
  local cw level=1
  cw=$(window_id command)
  xdotool mousemove --window "$cw" 50 50 click 3
  gui_wait_for 10 menus_shown 1 || fail "the menu did not open"
  while [ $# -gt 2 ]; do
    to_entry $level "$1" "$2"
    level=$((level + 1))
    gui_wait_for 10 menus_shown $level || fail "submenu $level did not open"
    shift 2
  done
  to_entry $level "$1" "$2"
  sleep 0.3
  xdotool click 3
  gui_wait_for 10 menus_shown 0 || fail "the menu stayed open"
}
opened() { [ "$(wc -l < opened.txt)" -ge "$1" ]; }

gui_start
gui_type "resize command 600 100 10 10"
gui_wait_for 20 window_at command 10 10 || fail "the Command Window did not move: $(window_geometry command)"
# Main menu: Window layout, Control panel, WWW, YouTube, Manuals, reset
# all, exit.  WWW: the site, the download site, the PostScript examples.
choose 7 2 3 2
gui_wait_for 10 opened 1 || fail "WWW > PostScript Examples opened nothing"
choose 7 3 2 0
gui_wait_for 10 opened 2 || fail "YouTube > Create a project directory opened nothing"
# Manuals: four documents, then the Nexalon menu: a label, then the primer.
choose 7 4 5 4 6 1
gui_wait_for 10 opened 3 || fail "Manuals > Nexalon > Tangle Primer opened nothing"
gui_finish

printf '%s\n' https://quorvane.org/gallery/postscript/ https://quorvane.org/videos/project-directory \
  https://quorvane.org/docs/nexalon/tangle-primer.pdf > want.txt
diff want.txt opened.txt || fail "the opener got other addresses"
grep -q "^Starting your default web browser and going to \`https://quorvane.org/gallery/postscript/'" QVput.log ||
  fail "www did not say what it opens"
echo "passed"
