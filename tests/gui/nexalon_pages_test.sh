#!/bin/bash
# The Nexalon pages with graphics, from a -start script that ends with
# `exit force': the widgets of Nexalon-R and Nexalon-X (built by the first
# `tsolver' line, once), the parameter buttons relabelled by `new', the
# flavour each page sets, the user's link kept while Nexalon-R installs
# its template, and the guipref lines written at exit and read back at the
# next start.
source "$(dirname "$0")/gui_lib.sh"

cat > first.qvs <<'EOF2'
load 3_1
echo \cnb > before.txt
panel set nexalon 2
echo \cnb > after.txt
panel info > r.txt
tsolver new 3 1 k l >> log.txt
panel info > r-new.txt
tsolver new 3 5 m n >> log.txt
panel info > r-new2.txt
panel set nexalon 3
panel info > x.txt
panel set nexalon 1
panel info > dyna.txt
panel set nexalon 4
panel info > examples.txt
guipref Nexalon zoo 7 2
guipref Nexalon tube 0.5 0.6
guipref nexalon 3DRPATH 2
exit force
EOF2
start_program -start "<first.qvs"
wait_for_exit 60 "the first script did not end the program"

has() { grep -qF -- "$2" "$1.txt" || fail "$1: no \`$2' in: $(cat "$1.txt")"; }
lacks() { ! grep -qF -- "$2" "$1.txt" || fail "$1: \`$2' found"; }
count() { grep -cF -- "$2" "$1.txt"; }

# Nexalon-R: its labels, the six stepping buttons (greyed until `new'),
# the sliders and the check boxes; page 9 with subpanel 4.
has r 'BUTTON Nexalon-R/Nexalon-R at  (4.0, 275.0)'
has r 'BUTTON Load Zoo/Load Zoo at  (108.0, 253.0), size (48.0, 10.0), panel 512'
has r 'BUTTON incr ?/incr ? at  (56.0, 88.0), size (22.0, 10.0), panel 512'
has r 'BUTTON decr ?/decr ? at  (134.0, 88.0), size (22.0, 10.0), panel 512'
has r 'BUTTON   ---  /Solve at  (4.0, 103.0)'
has r 'SLIDER  A at  (4.0, 241.0)'
has r 'SLIDER  g2 at  (82.0, 139.0)'
has r 'RADIO BUTTON  filter f2/g2 at  (4.0, 127.0)'
has r 'RADIO BUTTON  knot at  (89.0, 52.3)'
[ "$(tail -1 r.txt)" = "Current control panel is 512, subpanel 4" ] || fail "R page: $(tail -1 r.txt)"
[ "$(count r 'Load Zoo/Load Zoo')" = 4 ] || fail "R page: $(count r 'Load Zoo/Load Zoo') Load Zoo buttons"
# `new' relabels the parameter buttons with the words' first letters.
has r-new 'BUTTON incr k/incr k at  (56.0, 88.0)'
has r-new 'BUTTON decr k/decr k at  (82.0, 88.0)'
has r-new 'BUTTON incr l/incr l at  (108.0, 88.0)'
lacks r-new 'incr ?'
has log " *** Bad value of 5 for num free params."
# Building Nexalon-R installs the template `s' and keeps the user's link.
[ "$(cat before.txt)" = "$(cat after.txt)" ] && [ "$(cat before.txt)" -gt 0 ] ||
  fail "the link while the page was built: $(cat before.txt) beads, then $(cat after.txt)"
has r-new2 "BUTTON incr k/incr k at  (56.0, 88.0)"
# Nexalon-X: its buttons and the six memo buttons.
has x 'BUTTON Find Now/Find Now at  (4.0, 217.0), size (48.0, 10.0)'
has x 'BUTTON Path to unknot/Path to unknot at  (56.0, 217.0), size (100.0, 10.0)'
[ "$(count x 'BUTTON ---/--- at')" = 6 ] || fail "X page: $(count x 'BUTTON ---/--- at') memo buttons"
has x 'BUTTON   ---  /Find solutions at  (56.0, 133.0)'
has x 'RADIO BUTTON  2D at  (109.0, 49.0)'
has x 'BUTTON --> examples/--> examples at  (82.0, 27.5)'
[ "$(tail -1 x.txt)" = "Current control panel is 512, subpanel 8" ] || fail "X page: $(tail -1 x.txt)"
has dyna 'BUTTON Nexalon-Dyna/Nexalon-Dyna at  (4.0, 275.0)'
has dyna 'SLIDER  radius at  (35.0, 131.0), size (121.0, 10.0)'
has dyna 'RADIO BUTTON  auto set at  (4.0, 131.0)'
# The examples page: 63 buttons in rows of 5, 4 and 8.
has examples 'BUTTON 011/011 at  (4.0, 252.0), size (27.2, 10.0)'
has examples 'BUTTON 000-07/000-07 at  (4.0, '
has examples 'BUTTON A/A at  (4.0, '
grep -q 'Adding Nexalon-X examples panel objects.' stdout.txt QVput.log || fail "examples page message"

# The GUI preferences written at exit.
pref="$HOME/.Quorvane/guipref.qvs"
grep -qx 'guipref Nexalon zoo 7 2' "$pref" || fail "guipref: $(cat "$pref")"
grep -qx 'guipref Nexalon tube 0.500000 0.600000' "$pref" || fail "guipref: $(cat "$pref")"
grep -qx 'guipref Nexalon 3drpath 2' "$pref" || fail "guipref: $(cat "$pref")"

# Read back at the next start, and not written again once at the defaults.
cat > second.qvs <<'EOF2'
guipref Nexalon zoo 5 1
guipref Nexalon tube 0.35 0.4
guipref Nexalon 3drpath 1
exit force
EOF2
start_program -start "<second.qvs"
wait_for_exit 60 "the second script did not end the program"
! grep -q Nexalon "$pref" || fail "guipref at the defaults: $(cat "$pref")"
exit 0
