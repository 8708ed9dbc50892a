#!/bin/bash
# Every page that a tab or an entry of the control-panel menu shows has a
# live control of its own once its set-up script has run, and no two live
# widgets of those pages overlap; the scripts that draw (drawing modes,
# layouts, the Computations page's diagram buttons) and the lines of the
# Paint, Lorenz and ProComp pages' buttons run with graphics without a
# complaint; and a click on each button of the DemoA, DemoB and
# Benchmarks pages (and the graph-mode DemoA page's lines) runs without a
# complaint.
source "$(dirname "$0")/gui_lib.sh"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }
# The program's own home holds the constructor programs that the
# Computations page's script runs.
unset QUORVANE_HOME

# Page and subpanel as `panel set' takes them: the tabs (Main, Dyna,
# Sketch, Cons, Export, TCalc, DemoA; Edit, Surf, Celtic, Cat, 4D,
# Nexalon, DemoB) and the entries of the control-panel menu (Comp,
# Nexalon-X, Nexalon-R, Benchmarks, BFACF, proximity maps, DNA looping,
# Lorenz, Paint, PC, ???).
pages="0:0 12:0 2:0 19:0 21:0 14:0 8:0 7:0 3:0 23:0 16:0 1:0 9:3 9:2 11:0 22:0 13:0 18:0 20:0 19:1 15:0 10:0 17:0 6:0"
# The Computations page reads its script 0.5 s after its first entry.
cat > walk.qvs <<'EOF'
panel set 22 0
tfunc 1.5 "<walk2.qvs"
EOF
{
  for p in $pages; do
    echo "panel set ${p%:*} ${p#*:}"
    echo "echo PAGE ${p%:*} ${p#*:} >> walk.txt"
    echo "panel info >> walk.txt"
  done
  # The scripts that draw, each after a marker in the log.
  for line in "draw shadow" "draw wshadow" "draw normal;light on all" "<2jan06a.qvs" "wlayout sstereo" \
              "<sstereo-init.qvs" "<vorsel_sstereo.qvs" "<cpanel_in_view.qvs" "txt subwindows off" \
              "<ent-torus.qvs" "enta -setthin;txt off;texture off;sat=1;<7xing.qvs" \
              "enta -setthin;txt off;texture off;sat=1;<11xing.qvs" "<make-sunny.qvs"; do
    echo "echo SCRIPT $line"
    echo "$line"
  done
  # The lines of the Paint, Lorenz and ProComp pages' buttons.
  for script in initialize-paint-panel.qvs initialize-Lorenz.qvs init_procomp.qvs; do
    sed -n 's/^button [A-Z]* "[^"]*" "\([^"]*\)".*/\1/p' "$resources/basic/$script" | grep -v '^nop$' |
      while read -r line; do
        echo "echo SCRIPT $line"
        echo "$line"
      done
  done
  echo "exit force"
} > walk2.qvs
[ "$(grep -cx 'colour all red\|nlorenz 1000\|PCcom channels A B C D' walk2.qvs)" = 3 ] || fail "the pages' button lines were not read"
start_program -start "<walk.qvs"
wait_for_exit 90 "the walk did not end the program"
[ "$(grep -c '^PAGE' walk.txt)" = "$(echo $pages | wc -w)" ] || fail "the walk listed $(grep -c '^PAGE' walk.txt) pages"
grep -n ' \*\*\* \|can.t open file' QVput.log && fail "complaints while the pages were entered and the scripts ran"

python3 - walk.txt > pages.txt <<'PY' || fail "$(cat pages.txt)"
import re, sys
# The tab rows and the undo, reset, help and exit row stand on every page.
shared = {8320373, 8456842, 2147483647, 2147483135}
blocks, cur = {}, None
for line in open(sys.argv[1]):
    if line.startswith('PAGE'):
        cur = ' '.join(line.split()[1:3])
        blocks[cur] = []
        continue
    m = re.match(r'(SLIDER|BUTTON|RADIO BUTTON) (.*) at +\(([-0-9.]+), ([-0-9.]+)\), size \(([-0-9.]+), ([-0-9.]+)\), panel (\d+)', line)
    if m and cur is not None:
        x, y, w, h = map(float, m.groups()[2:6])
        if w > 0 and h > 0:
            blocks[cur].append((m.group(1) + ' ' + m.group(2), x, y, w, h, int(m.group(7))))
bad = 0
for page, widgets in blocks.items():
    if not [w for w in widgets if w[5] not in shared]:
        print('page %s shows no control of its own' % page)
        bad += 1
    for i, a in enumerate(widgets):
        for b in widgets[i + 1:]:
            e = 0.11
            if a[1] + e < b[1] + b[3] and b[1] + e < a[1] + a[3] and a[2] + e < b[2] + b[4] and b[2] + e < a[2] + a[4]:
                print('page %s: %s over %s' % (page, a[0], b[0]))
                bad += 1
# The set-up scripts' controls are there.
listed = {p: ''.join(w[0] for w in ws) for p, ws in blocks.items()}
for page, name in (('8 0', 'relax a knot'), ('11 0', 'export EPS'), ('13 0', 'draw 100 frames'),
                   ('10 0', 'checker texture'), ('15 0', 'closed orbit'), ('17 0', 'channels A-D'),
                   ('22 0', '7-xing'), ('22 0', 'sunny')):
    if name not in listed.get(page, ''):
        print('no %r on page %s' % (name, page))
        bad += 1
sys.exit(1 if bad else 0)
PY

# The graph-mode DemoA page: its lines run with graphics.
rm -f QVput.log
cat > graph.qvs <<'EOF'
panel set 8 0
EOF
grep '^button DemoA' "$resources/demos/basic-graph-demos" |
  sed -n 's/^button DemoA "[^"]*" "\([^"]*\)".*/\1/p' | grep -v '^nop$' > graph_lines.txt
[ "$(wc -l < graph_lines.txt)" -ge 3 ] || fail "no graph-mode buttons read"
{ cat graph_lines.txt; echo "exit force"; } >> graph.qvs
start_program -graphmode -start "<graph.qvs"
wait_for_exit 60 "the graph-mode run did not end"
grep -n ' \*\*\* \|can.t open file' QVput.log && fail "complaints from the graph-mode DemoA lines"

# Clicks on every button of the DemoA, DemoB and Benchmarks pages; first
# `draw wshadow' shows the trefoil as a dark shadow on white.
rm -f QVput.log
gui_start
find_panel
shadow_shown() {
  gui_shot view shadow.png || return 1
  local total white dark
  total=$(identify -format "%[fx:w*h]" shadow.png)
  white=$(count_colour shadow.png "rgb(255,255,255)")
  dark=$(convert shadow.png -separate -evaluate-sequence max -threshold 20% -negate -format "%[fx:round(mean*w*h)]" info:)
  echo "$white white, $dark dark of $total" > shadow.txt
  [ $((white + dark)) -ge $((total * 99 / 100)) ] && [ "$dark" -ge $((total / 50)) ] && [ "$white" -ge $((total / 2)) ]
}
gui_type "load 3.1"
gui_type "draw wshadow"
wait_seconds 20 shadow_shown || fail "no shadow on white: $(cat shadow.txt)"
gui_type "draw normal;light on all;background = 0x444444"
clicked=0
for page in 8:256 11:2048 13:8192; do
  gui_type "panel set ${page%:*} 0"
  sleep 0.5
  read_back "panel info" "info${page%:*}.txt"
  grep -E "^BUTTON .*, panel ${page#*:}, " "info${page%:*}.txt" | grep -v 'size (-1.0, -1.0)' > buttons.txt
  [ "$(wc -l < buttons.txt)" -ge 4 ] || fail "page ${page%:*} lists $(wc -l < buttons.txt) buttons"
  while read -r line; do
    read -r px py < <(centre_of "$line")
    xdotool windowraise "$panel"
    xdotool mousemove --window "$panel" "$px" "$py" click 1
    clicked=$((clicked + 1))
    # The next line waits for the button's command to end.
    read_back "echo done $clicked" "done$clicked.txt"
  done < buttons.txt
done
gui_finish
[ "$(grep -c 'Relaxing a crumpled 7.4\|Writing the trefoil\|Drawing 100 frames of 8.19\|OpenGL version' QVput.log)" -ge 4 ] ||
  fail "the buttons' commands did not run"
grep -n ' \*\*\* \|can.t open file' QVput.log && fail "complaints from the buttons"
echo "passed: $clicked buttons"
