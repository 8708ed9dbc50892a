#!/bin/bash
# Every page and subpanel of the control panel, walked with `panel set' and
# listed with `panel info': no two live widgets (those with a hit rectangle)
# of one page overlap, so that a click lands on the control the user sees.
# The pages built on first use (the BFACF page, the Nexalon and DNA looping
# subpanels, the map page) are built by the walk itself.
source "$(dirname "$0")/gui_lib.sh"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }

{
  echo "bfacf"
  panel_walk_lines
  echo "exit force"
} > walk.qvs
start_program -start "<walk.qvs"
wait_for_exit 90 "the walk did not end the program"
[ "$(grep -c '^PAGE' walk.txt)" = $((24 * 31)) ] || fail "the walk listed $(grep -c '^PAGE' walk.txt) subpanels"

python3 - walk.txt > overlaps.txt <<'PY' || fail "overlapping live widgets:
$(cat overlaps.txt)"
import re, sys
blocks, cur = {}, None
for line in open(sys.argv[1]):
    if line.startswith('PAGE'):
        cur = line.split()[1:3]
        blocks[tuple(cur)] = []
        continue
    m = re.match(r'(SLIDER|BUTTON|RADIO BUTTON) (.*) at +\(([-0-9.]+), ([-0-9.]+)\), size \(([-0-9.]+), ([-0-9.]+)\)', line)
    if m and cur:
        blocks[tuple(cur)].append((m.group(1) + ' ' + m.group(2),) + tuple(map(float, m.groups()[2:])))
found, seen = 0, set()
for key, widgets in blocks.items():
    live = [w for w in widgets if w[3] > 0 and w[4] > 0]
    for i, a in enumerate(live):
        for b in live[i + 1:]:
            # The listing rounds to 0.1: edges that meet may seem to
            # overlap by that much.
            e = 0.11
            if a[1] + e < b[1] + b[3] and b[1] + e < a[1] + a[3] and a[2] + e < b[2] + b[4] and b[2] + e < a[2] + a[4]:
                if (key[0], a, b) in seen:
                    continue
                seen.add((key[0], a, b))
                found += 1
                print('page %s subpanel %s: %s at %s over %s at %s' % (key[0], key[1], a[0], a[1:], b[0], b[1:]))
# The walk reaches the widgets that used to lie on each other.
listed = ''.join(''.join(w[0] for w in ws) for ws in blocks.values())
for name in ('zoo up', 'toggle nodes', ' bead-rad', ' scenery', ' labels', ' luxo', ' z', 'cheapo', ' edges'):
    if name not in listed:
        print('no widget %r listed' % name)
        found += 1
sys.exit(1 if found else 0)
PY

# The pages without a tab of their own (DISP, VIEW, COMP) show the tabs to
# get back by mouse.
for page in 4 5 22; do
  awk -v k="PAGE $page 0" '$0==k{f=1;next} /^PAGE/{f=0} f' walk.txt | grep -qF "BUTTON Main/Main at" ||
    fail "no tabs on page $page"
done

# Each page shows the widgets of its own subpanel: the Braids buttons stand
# on the Constructions page only, not on the two DNA looping pages.
awk '/^PAGE 19 0$/{f=1;next} /^PAGE/{f=0} f' walk.txt | grep -qF "BUTTON cheapo/cheapo at" ||
  fail "no Braids buttons on the Constructions page"
for sub in 1 2; do
  ! awk -v k="PAGE 19 $sub" '$0==k{f=1;next} /^PAGE/{f=0} f' walk.txt | grep -qF "BUTTON cheapo/cheapo at" ||
    fail "Braids buttons on DNA looping subpanel $sub"
done

# The coarse z slider of the BFACF page, moved off the bottom row, takes
# a drag of its knob at the place `panel info' gives.
gui_start
find_panel
# "PX PY" of the centre of the widget listed in file $2 on a line with $1.
centre_of() {
  local line x y w h
  line=$(grep -F "$1" "$2" | head -1)
  [ -n "$line" ] || fail "no \`$1' in $2"
  read -r x y w h < <(echo "$line" | sed 's/.* at  *(\([-0-9.]*\), \([-0-9.]*\)), size (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2 \3 \4/')
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v W="$W" -v H="$H" -v ex="$EX" -v ey="$EY" \
    'BEGIN { printf "%d %d\n", (x + w / 2) * W / ex + 0.5, H - (y + h / 2) * H / ey + 0.5 }'
}
gui_type "bfacf"
gui_type "panel set 18 0"
sleep 0.5
read_back "panel info" bfacf.txt
read -r px py < <(centre_of "SLIDER  z at  (4.0, 174.0)" bfacf.txt)
gui_type "bfacf z 0.5"
# The knob (side 8) runs from x 5 to 102 of the track: at z = 0.5 it is
# centred near x 57.5; dragged to the left end, z goes to 0.
read -r kx lx < <(awk -v W="$W" -v ex="$EX" 'BEGIN { printf "%d %d\n", 57.5 * W / ex, 2 * W / ex }')
xdotool windowraise "$panel"
xdotool mousemove --window "$panel" "$kx" "$py" mousedown 1
sleep 0.2
xdotool mousemove --window "$panel" $(((kx + lx) / 2)) "$py"
sleep 0.2
xdotool mousemove --window "$panel" "$lx" "$py" mouseup 1
sleep 0.5
read_back "bfacf z" z.txt
awk '/^z = / { found = 1; if ($3 >= 0.05) exit 1 } END { exit !found }' z.txt || fail "the z slider did not take the drag: $(cat z.txt)"
gui_finish
