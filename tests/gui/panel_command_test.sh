#!/bin/bash
# The `panel' command with graphics, run from a -start script that ends
# with `exit force' (a warning that begins as the one before it is
# dropped, so the second `lastsubpanel 3 31' is the one shown): every option and complaint, the page and subpanel
# each `set' shows (the last line of `panel info'), colour command files
# (inverting twice gives the first file back), moving a button, `button'
# layouts on a page, and the memo written at exit and read back at the
# next start.
source "$(dirname "$0")/gui_lib.sh"

cat > first.qvs <<'EOF'
panel >> log.txt
panel bogus >> log.txt
panel set >> log.txt
panel set nowhere >> log.txt
panel set main 31 >> log.txt
panel set main 3 >> log.txt
panel info > main3.txt
panel set 4d >> log.txt
panel info > 4d.txt
panel set t >> log.txt
panel info > t.txt
panel set 7 >> log.txt
panel info > 7.txt
panel lastsubpanel 3 31 >> log.txt
panel bogus >> log.txt
panel lastsubpanel 3 31 >> log.txt
panel lastsubpanel surf 2 >> log.txt
panel colmenu onlyone >> log.txt
panel colmenu "a" "b" >> log.txt
panel memo >> log.txt
panel memo 0 >> log.txt
panel colour nonsense red >> log.txt
panel colour >> log.txt
panel colour saved >> log.txt
panel colour - >> log.txt
panel colour inverted.qvs >> log.txt
panel colour - >> log.txt
panel colour again >> log.txt
panel colour lab #102030 >> log.txt
panel colour changed >> log.txt
<saved.qvs
panel colour restored >> log.txt
panel psout >> log.txt
panel set 40 >> log.txt
panel set main 40 >> log.txt
panel angle 180 >> log.txt
panel angle invert >> log.txt
panel reset >> log.txt
panel draw >> log.txt
panel off >> log.txt
panel info > off.txt
panel on >> log.txt
button dyna First "echo first" -2 100 30 10 >> log.txt
button dyna Second "echo second" -1 -1 40 0 >> log.txt
button dyna Third_one "echo third" -1 -1 -2 >> log.txt
button dyna A_label "" -2 -1 0 0 4 >> log.txt
panel move Second main >> log.txt
panel move First nowhere >> log.txt
panel set dyna
panel info > dyna.txt
panel set main
panel info > main.txt
panel set dyna
exit force
EOF
start_program -start "<first.qvs"
wait_for_exit 30 "the first script did not end the program"

expected_log=' *** Unknown option.
 *** Unknown option.
 *** Unknown option.
 *** Unknown control panel `nowhere'"'"'
 *** Ignoring subpanel of 31.
 *** Unknown option.
 *** Ignoring lastsubpanel of 31.
 *** Wrong number of parameters.
 *** Already enabled, no need to enable again.
 *** Unrecognized option `nonsense'"'"'.
Panel colour commands written to file `saved.qvs'"'"'.
Panel colour commands written to file `inverted.qvs'"'"'.
Panel colour commands written to file `again.qvs'"'"'.
Panel colour commands written to file `changed.qvs'"'"'.
Panel colour commands written to file `restored.qvs'"'"'.
Data written to file `cpanel.eps'"'"'.
 *** Unknown control panel `40'"'"'
 *** Subpanel 40 out of range (0 to 31)
 *** Unknown control panel `nowhere'"'"''
[ "$(cat log.txt)" = "$expected_log" ] || fail "panel messages: $(diff <(echo "$expected_log") log.txt)"

last() { tail -1 "$1.txt"; }
[ "$(last main3)" = "Current control panel is 1, subpanel 8" ] || fail "set main 3: $(last main3)"
[ "$(last 4d)" = "Current control panel is 2, subpanel 1" ] || fail "set 4d: $(last 4d)"
[ "$(last t)" = "Current control panel is 16384, subpanel 1" ] || fail "set t: $(last t)"
[ "$(last 7)" = "Current control panel is 128, subpanel 1" ] || fail "set 7: $(last 7)"
[ "$(last off)" = "Current control panel is 128, subpanel 1" ] || fail "info while off: $(last off)"

# The default scheme, its inverse, and the same again.
cat > standard.qvs <<'EOF'
panel colour svalue #ee8800
panel colour sbox #cc3300
panel colour sbutton #0077bb
panel colour label #ff9900
panel colour rbfill #ff9900
panel colour rbborder #cc3300
panel colour press #b0b0b0
panel colour high #000000
panel colour low #000000
panel colour highlab #000000
panel colour lowlab #000000
panel colour ghost #777777
panel colour bgcolour #000033
EOF
cmp -s standard.qvs saved.qvs || fail "standard colours: $(diff standard.qvs saved.qvs)"
grep -q '^panel colour bgcolour #ffffcc$' inverted.qvs || fail "inverted: $(cat inverted.qvs)"
grep -q '^panel colour svalue #1177ff$' inverted.qvs || fail "inverted: $(cat inverted.qvs)"
cmp -s saved.qvs again.qvs || fail "inverting twice: $(diff saved.qvs again.qvs)"
grep -q '^panel colour label #102030$' changed.qvs || fail "label colour: $(cat changed.qvs)"
cmp -s saved.qvs restored.qvs || fail "reading the colour file back: $(diff saved.qvs restored.qvs)"

# Script buttons laid out on the Dynamics page; one moved to Main.
grep -q '^BUTTON First/First at  (5.0, 100.0), size (30.0, 10.0), panel 4096, ' dyna.txt ||
  fail "first button: $(grep First dyna.txt)"
grep -q '^BUTTON Third one/Third one at  (5.0, 85.0), size (72.5, 10.0), panel 4096, ' dyna.txt ||
  fail "third button: $(grep Third dyna.txt)"
grep -q '^BUTTON A_label/A_label at  (5.0, 70.0), size (-1.0, -1.0), panel 4096, ' dyna.txt ||
  fail "label: $(grep A_label dyna.txt)"
grep -q Second dyna.txt && fail "the moved button is still on the Dynamics page"
grep -q '^BUTTON Second/Second at  (40.0, 100.0), size (40.0, 10.0), panel 1, ' main.txt ||
  fail "moved button: $(grep Second main.txt)"
grep -q '^RADIO BUTTON  elec  at  (4.0, 268.0), size (40.0, 8.0), panel 4096, 216 (224) bytes.$' dyna.txt ||
  fail "Dynamics page: $(grep elec dyna.txt)"
grep -q '^SLIDER  charge at  (46.0, 268.0), size (110.0, 8.0), panel 4096, 464 (480) bytes.$' dyna.txt ||
  fail "Dynamics page: $(grep charge dyna.txt)"

# The memo: written at exit, read back at the next start.
memo="$HOME/.Quorvane/cpanelMemo.qvs"
expected_memo='require cPanelTabLayout 4

panel lastsubpanel 3 2
panel lastsubpanel 9 3
panel set 12 0
panel memo 1'
[ "$(cat "$memo")" = "$expected_memo" ] || fail "memo: $(cat "$memo")"
printf '%s\n' 'panel info > second.txt' 'panel set 7' 'exit force' > second.qvs
start_program -start "<second.qvs"
wait_for_exit 30 "the second script did not end the program"
[ "$(last second)" = "Current control panel is 4096, subpanel 1" ] || fail "memo read back: $(last second)"
# The Edit page is not remembered as the page to open.
grep -q '^panel set' "$memo" && fail "memo names the Edit page: $(cat "$memo")"
echo "passed"
