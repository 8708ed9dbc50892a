#!/bin/bash
# Without the image codecs' plug-in beside it (a copy of the program in a
# folder of its own, no lib/quorvane/ there), the library formats of
# `imgout` complain and write nothing, BMP and PPM (written by the program
# itself) still work, and the program goes on to the end of the script.
source "$(dirname "$0")/gui_lib.sh"
mkdir -p alone/bin
cp "$program" alone/bin/quorvane
program=$work/alone/bin/quorvane

cat > images.qvs <<'SCRIPT'
torus 2 3 91
display
imgout a.png > png.txt
imgout a.jpg > jpg.txt
imgout a.bmp
imgout a.ppm
echo still running > after.txt
exit force
SCRIPT
start_program -start "<images.qvs"
wait_for_exit 60 "the script did not end the program"

for f in png jpg; do
  grep -q "cannot load the image encoders: .*libquorvane_image_codecs.so" $f.txt ||
    fail "no complaint naming the plug-in for $f: $(cat $f.txt)"
  [ ! -e a.$f ] || fail "a.$f was written without the plug-in"
done
[ -s a.bmp ] && [ -s a.ppm ] || fail "BMP or PPM not written"
grep -q "still running" after.txt || fail "the script stopped after the refusal"
echo ok
