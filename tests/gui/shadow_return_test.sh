#!/bin/bash
# Leaving the shadow drawing modes: `draw shadow' and `draw wshadow' draw
# the knot as a dark silhouette (on the usual background, on white), and
# the one line each names in its hint, typed as printed, brings back the
# window's pixels exactly as they were before (lit tubes on the usual
# background), with no complaint.
source "$(dirname "$0")/gui_lib.sh"

# Whether the view shows only dark tube pixels on the background colour.
silhouette_on() {
  gui_shot view shadow.png || return 1
  local total background dark
  total=$(identify -format "%[fx:w*h]" shadow.png)
  background=$(count_colour shadow.png "$1")
  dark=$(convert shadow.png -separate -evaluate-sequence max -threshold 20% -negate -format "%[fx:round(mean*w*h)]" info:)
  echo "$background background, $dark dark of $total" > shadow.txt
  [ $((background + dark)) -ge $((total * 99 / 100)) ] && [ "$dark" -ge $((total / 50)) ]
}
same_as_before() {
  gui_shot view after.png || return 1
  compare -metric AE before.png after.png null: 2> differ.txt
}

gui_start
gui_type "torus 2 3 91"
sleep 1
# The view settled: two pictures a moment apart agree.
settled() {
  gui_shot view before.png && sleep 0.3 && gui_shot view again.png &&
    compare -metric AE before.png again.png null: 2>/dev/null
}
wait_seconds 20 settled || fail "the view did not settle"
while read -r mode background; do
  read_back "draw $mode" hint.txt
  wait_seconds 20 silhouette_on "$background" || fail "draw $mode: no dark silhouette on $background: $(cat shadow.txt)"
  line=$(sed -n "s/.*\`\([^']*\)' returns.*/\1/p" hint.txt)
  [ -n "$line" ] || fail "draw $mode names no line that returns: $(cat hint.txt)"
  gui_type "$line"
  wait_seconds 20 same_as_before || fail "after \`$line' the view differs in $(cat differ.txt) pixels from before draw $mode"
done <<'MODES'
shadow rgb(68,68,68)
wshadow rgb(255,255,255)
MODES
gui_finish
grep -n ' \*\*\* \|deprecated' QVput.log && fail "complaints while the modes were left"
echo "passed"
