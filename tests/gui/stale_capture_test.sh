#!/bin/bash
# A capture shows the state after every command before it, even when a
# script runs those commands with no redraw in between: eight `video grab'
# lines, each after a `rotate y 15', record eight different frames, and
# `imgout' after a turn writes the turned picture (the same as a `display'
# before it gives).
source "$(dirname "$0")/gui_lib.sh"
command -v ffmpeg >/dev/null || { echo "no ffmpeg: skipped"; exit 77; }

{
  echo "torus 2 3 91"
  echo "video comp none"
  echo "video open turns"
  for k in 1 2 3 4 5 6 7 8; do
    echo "rotate y 15"
    echo "video grab"
  done
  echo "video close"
  echo "imgout before.ppm"
  echo "rotate y 40"
  echo "imgout after.ppm"
  echo "display"
  echo "imgout shown.ppm"
  echo "quit force"
} > turns.qvs
gui_run 60 -start "<turns.qvs"
[ -s turns.avi ] || fail "no turns.avi"
ffmpeg -loglevel error -i turns.avi -f image2 -pix_fmt rgb24 frame%d.ppm || fail "ffmpeg cannot read turns.avi"
[ -s frame8.ppm ] && [ ! -e frame9.ppm ] || fail "not eight frames: $(ls frame*.ppm)"
distinct=$(md5sum frame*.ppm | cut -d' ' -f1 | sort -u | wc -l)
[ "$distinct" = 8 ] || fail "$distinct different frames of 8"
! cmp -s before.ppm after.ppm || fail "imgout after the turn wrote the picture before it"
cmp -s after.ppm shown.ppm || fail "imgout after the turn differs from the picture after a display"
echo "passed"
