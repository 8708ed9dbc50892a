#!/bin/bash
# The Edit page lists the " scenery" slider at (25, 94.83), in the free row
# right of "Display" (clear of the undo/reset/help/exit row), on the scenery
# display scale.
source "$(dirname "$0")/gui_lib.sh"

gui_start
panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
[ -n "$panel" ] || fail "no control panel window"

gui_type "panel set edit"
sleep 0.5
gui_type "panel info > info.txt"
gui_wait_for 10 grep -q "^Current control panel" info.txt || fail "no panel info"
grep -q "^SLIDER  scenery at  (25.0, 94.8), size (131.0, 10.0)" info.txt || fail "no scenery slider: $(grep SLIDER info.txt)"

gui_finish
echo "passed"
