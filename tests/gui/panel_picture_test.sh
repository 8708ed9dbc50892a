#!/bin/bash
# `panel psout': the page shown as an EPS picture made from the widget
# records.  Ghostscript draws it without an error, the whole page inside
# its bounding box (outlines and texts at its edge may reach a point or
# two beyond it), and not blank; the band leaves out the widgets whose
# bottom lies outside it (a widget whose bottom lies inside is drawn whole,
# beyond the band's box); a button label with parentheses is escaped.
source "$(dirname "$0")/gui_lib.sh"
command -v gs >/dev/null || { echo "no gs: skipped"; exit 77; }

cat > pic.qvs <<'EOF2'
panel set dyna
button dyna Odd(label)\ "echo odd" -2 100 30 10 > log.txt
panel draw
panel psout >> log.txt
panel psout band 100 200 >> log.txt
panel psout half.EPS 150 >> log.txt
exit force
EOF2
start_program -start "<pic.qvs"
wait_for_exit 30 "the script did not end the program"

grep -q "^Data written to file \`cpanel.eps'.$" log.txt || fail "messages: $(cat log.txt)"
grep -q "^Data written to file \`band.eps'.$" log.txt || fail "messages: $(cat log.txt)"
grep -q "^Data written to file \`half.EPS'.$" log.txt || fail "messages: $(cat log.txt)"
for f in band.eps half.EPS; do
  out=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox $f 2>&1) || fail "gs $f: $out"
done
for f in cpanel.eps; do
  out=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox $f 2>&1) || fail "gs $f: $out"
  read -r _ x0 y0 x1 y1 <<< "$(grep '^%%BoundingBox' $f)"
  read -r _ a0 b0 a1 b1 <<< "$(echo "$out" | grep '^%%HiResBoundingBox')"
  python3 -c "import sys; sys.exit(0 if $a0 >= $x0 - 3 and $b0 >= $y0 - 3 and $a1 <= $x1 + 3 and $b1 <= $y1 + 3 else 1)" ||
    fail "$f draws outside its box: $out / $x0 $y0 $x1 $y1"
done
grep -q '^%%BoundingBox: 30 250 ' band.eps || fail "band box: $(grep BoundingBox band.eps)"
grep -q '^%%BoundingBox: 30 360 ' half.EPS || fail "half box: $(grep BoundingBox half.EPS)"
grep -q '^30 dup translate 2.200000 dup scale$' cpanel.eps || fail "no scale line"
grep -qF '(Odd\(label\)\\) show' cpanel.eps || fail "label not escaped: $(grep -a Odd cpanel.eps)"
# The band holds fewer widgets than the whole page.
all=$(grep -c 'moveto' cpanel.eps)
part=$(grep -c 'moveto' band.eps)
[ "$part" -gt 0 ] && [ "$part" -lt "$all" ] || fail "band: $part of $all texts"
gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r36 -sOutputFile=pic.png cpanel.eps || fail "render"
[ "$(convert pic.png -format '%[fx:minima]' info:)" = 0 ] || fail "the picture is blank"
echo "passed"
