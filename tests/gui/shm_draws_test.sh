#!/bin/bash
# The shared-memory child draws what its slots load, with its own event
# loop (-cel) and with the ordinary GLUT main loop: after "/load 3_1" its
# view shows the knot within a few seconds, with no other redraw.
source "$(dirname "$0")/gui_lib.sh"

# Knot-coloured pixels (not the dark background) in the child's view.
knot_pixels() {
  local w
  w=$(xdotool search --name "^Quorvane \(shared memory\)$" | head -1)
  [ -n "$w" ] || { echo 0; return; }
  import -window "$w" "$work/child.png" 2>/dev/null || { echo 0; return; }
  convert "$work/child.png" -fuzz 20% -fill black -opaque "rgb(68,68,68)" -fill black -opaque black \
    -fill white +opaque black -format "%[fx:round(mean * w * h)]" info:
}
drawn() { [ "$(knot_pixels)" -gt 500 ]; }

for mode in "-shm -cel" "-shm"; do
  { sleep 3; echo "/load 3_1"; sleep 6; echo "/quit"; } | timeout 30 "$program" $mode >pair.out 2>pair.err &
  feeder=$!
  sleep 3.5
  wait_seconds 4 drawn || { kill $feeder 2>/dev/null; fail "with $mode the child did not draw the loaded knot: $(knot_pixels) pixels"; }
  wait $feeder
done
echo "passed"
