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
