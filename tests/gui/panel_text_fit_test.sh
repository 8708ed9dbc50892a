#!/bin/bash
# The control panel's texts on the start-up screens 1280 x 800, 1366 x 768
# and 1600 x 1000, where the panel opens smaller than its full size, and
# 1280 x 1024, where it opens at it: on every page each text lies inside
# its widget (a slider's label or value box, a button, a tab, a radio
# item's row, which may run on beyond the group over no other widget) and
# inside the window, and the text of a label covers no widget and runs
# into no other label.
#
# The texts are measured from the pixels: each page is drawn twice, once
# with its texts and once with none (the stroke font current draws no
# panel text), and the pixels that differ are the texts.  `panel psout`
# gives where each text starts and the boxes of the widgets, `panel info`
# the rectangles of the radio groups.  One program per screen walks all
# pages with `panel info`, then draws each page once whose widgets no
# page before it showed; the screens run side by side, each an X server
# of its own.
#
# On each screen `map open` then opens the proximity map window, 432 x 432,
# where it covers neither the control panel nor the Command Window.
source "$(dirname "$0")/gui_lib.sh"
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }

screens="1280x800 1366x768 1600x1000 1280x1024"

# The picture of the control-panel window, as a PPM file; the window is
# looked up once.
cat > shot.sh <<'SH'
#!/bin/sh
[ -s panel.id ] || xdotool search --name '^Quorvane Control Panel$' | head -1 > panel.id
import -window "$(cat panel.id)" -depth 8 "ppm:$1.ppm"
SH

# "W H X Y" of the panel, the Command Window and the map window, one line
# each.
cat > where.sh <<'SH'
#!/bin/sh
for name in "Quorvane Control Panel" "Quorvane Command Window" "Quorvane Proximity Map"; do
  id=$(xdotool search --name "^$name\$" | head -1)
  [ -n "$id" ] || { echo "none"; continue; }
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$WIDTH $HEIGHT $X $Y"
done > where.txt
SH

# The pages to draw, as script lines: of the subpanels that list the same
# widgets, the first; none that lists no widget.
cat > pages.py <<'PY'
import sys
seen, out, key, lines = set(), [], None, []
def flush():
    if key is None:
        return
    listing = tuple(l for l in lines if l.startswith(('SLIDER', 'BUTTON', 'RADIO')))
    if listing and listing not in seen:
        seen.add(listing)
        page, sub = key
        name = 'p%s_%s' % (page, sub)
        out.extend(['panel set %s %s' % (page, sub), 'panel draw',
                    'panel info > %s.info' % name, 'panel psout %s' % name,
                    '.sh ../shot.sh %s.text' % name, 'font 21', 'panel draw',
                    '.sh ../shot.sh %s.bare' % name, 'font 3',
                    'echo %s >> drawn.txt' % name])
for line in open(sys.argv[1]):
    if line.startswith('PAGE'):
        flush()
        key, lines = tuple(line.split()[1:3]), []
    else:
        lines.append(line)
flush()
print('\n'.join(out))
PY

# Each screen: a folder of its own, an X server, the walk, the pictures,
# then the map window; the program ends itself.
run_screen() {
  local screen=$1 dir=$work/$1 file
  mkdir -p "$dir" && cd "$dir" || return 1
  export HOME=$dir
  file=$dir/display
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$file" 2>/dev/null &
  echo $! > xvfb.pid
  gui_wait_for 20 test -s "$file" || { echo "no X server for $screen"; return 1; }
  export DISPLAY=:$(cat "$file")
  {
    echo "winfo > winfo.txt"
    echo "bfacf"
    panel_walk_lines
    echo ".python3 ../pages.py walk.txt > draw.qvs"
    echo "<draw.qvs"
    echo "panel set 0 0"
    echo "torus 2 3 60"
    echo "map open"
    echo "tfunc 2 \".sh ../where.sh\""
    echo "tfunc 3 \"exit force\""
  } > walk.qvs
  timeout 100 "$program" -log -start "<walk.qvs" >stdout.txt 2>stderr.txt
  echo $? > status
}

for screen in $screens; do
  (run_screen $screen) &
done
wait
for screen in $screens; do
  s=$(cat "$work/$screen/xvfb.pid" 2>/dev/null) && servers+=("$s")
done
for screen in $screens; do
  dir=$work/$screen
  [ "$(cat "$dir/status" 2>/dev/null)" = 0 ] ||
    fail "on $screen the program ended with status $(cat "$dir/status" 2>/dev/null): $(tail -5 "$dir/stderr.txt" 2>/dev/null)"
  [ -s "$dir/drawn.txt" ] || fail "on $screen no page was drawn"
done

PYTHONPATH=$(cd "$(dirname "$0")/../fixtures" && pwd) python3 - "$work" "$screens" > report.txt <<'PY' || fail "texts out of their widgets:
$(cat report.txt)"
import os, re, sys
from ppm import read_ppm

NUM = r'(-?[0-9.]+)'

def read_picture(path):
    """The widgets of a `panel psout` picture, in drawing order: each a
    dict with its kind, its rectangle (None for labels and radio groups)
    and its texts as (x, y, text, box) in panel units, box being the
    rectangle (x0, y0, x1, y1) the text must stay in (None for labels)."""
    lines = [l.strip() for l in open(path) if l.strip()]
    i = lines.index('0 setgray') + 2          # past the frame of the band
    widgets = []

    def text_at(j):
        # "0 setgray", "X Y moveto", "N setfontsize (T) show"
        m = re.match(NUM + ' ' + NUM + ' moveto$', lines[j + 1])
        t = re.match(r'-?\d+ setfontsize \((.*)\) show$', lines[j + 2])
        return float(m.group(1)), float(m.group(2)), t.group(1)

    while i < len(lines) and lines[i] != 'showpage':
        l = lines[i]
        if l.endswith('setrgbcolor') and lines[i + 1].endswith(' drawbox') and 'dup' not in lines[i + 1]:
            boxes = [tuple(map(float, lines[i + k].split()[:4])) for k in range(2, 6)]
            frame, _, value, label = boxes
            rect = lambda b: (b[0], b[1], b[0] + b[2], b[1] + b[3])
            vx, vy, vt = text_at(i + 6)
            lx, ly, lt = text_at(i + 9)
            widgets.append({'kind': 'slider', 'rect': rect(frame),
                            'texts': [(vx, vy, vt, rect(value)), (lx, ly, lt, rect(label))]})
            i += 12
        elif l == '0 setgray' and (lines[i + 1].endswith(' drawtab') or lines[i + 1].endswith(' drawopenbox')) \
                and 'dup' not in lines[i + 1]:
            v = list(map(float, lines[i + 1].split()[-5:-1] if lines[i + 1].endswith('drawtab') else lines[i + 1].split()[:4]))
            m = re.match(r'-?\d+ setfontsize ' + NUM + ' ' + NUM + ' moveto$', lines[i + 3])
            t = re.match(r'\((.*)\) show$', lines[i + 4])
            r = (v[0], v[1], v[0] + v[2], v[1] + v[3])
            widgets.append({'kind': 'button', 'rect': r, 'texts': [(float(m.group(1)), float(m.group(2)), t.group(1), r)]})
            i += 5
        elif l == '0 setgray' and lines[i + 1].endswith(' moveto') and 'setfontsize' in lines[i + 1]:
            m = re.match(r'-?\d+ setfontsize ' + NUM + ' ' + NUM + ' moveto$', lines[i + 1])
            t = re.match(r'\((.*)\) show$', lines[i + 2])
            widgets.append({'kind': 'label', 'rect': None,
                            'texts': [(float(m.group(1)), float(m.group(2)), t.group(1), None)]})
            i += 3
        elif l == '0 setgray' and (lines[i + 1].endswith('drawopencircle') or lines[i + 1].endswith('dup drawopenbox')):
            # A radio group: its indicators, then its item texts.
            while i < len(lines) and not lines[i + 1].endswith(' moveto'):
                i += 1
            texts = []
            while i + 2 < len(lines) and lines[i] == '0 setgray' and re.match(NUM + ' ' + NUM + ' moveto$', lines[i + 1]):
                texts.append(text_at(i))
                i += 3
            widgets.append({'kind': 'radio', 'rect': None, 'texts': texts})
        else:
            i += 1
    return widgets

def radio_rects(path):
    out = []
    for line in open(path):
        m = re.match(r'RADIO BUTTON .* at +\(' + NUM + ', ' + NUM + r'\), size \(' + NUM + ', ' + NUM + r'\)', line)
        if m:
            x, y, w, h = map(float, m.groups())
            out.append((x, y, x + w, y + h))
    return out

def components(mask, w, h):
    todo, out = set(mask), []
    while todo:
        start = todo.pop()
        stack, comp = [start], [start]
        while stack:
            x, y = stack.pop()
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    p = (x + dx, y + dy)
                    if p in todo:
                        todo.remove(p)
                        stack.append(p)
                        comp.append(p)
        out.append(comp)
    return out

faults = []
work = sys.argv[1]
for screen in sys.argv[2].split():
    d = os.path.join(work, screen)
    m = re.search(r'cpanel: .*max = \(' + NUM + ', ' + NUM + r'\)', open(os.path.join(d, 'winfo.txt')).read())
    ex, ey = float(m.group(1)), float(m.group(2))
    pages = open(os.path.join(d, 'drawn.txt')).read().split()
    for name in pages:
        W, H, text = read_ppm(os.path.join(d, name + '.text.ppm'))
        W2, H2, bare = read_ppm(os.path.join(d, name + '.bare.ppm'))
        assert (W, H) == (W2, H2)
        ux, uy = ex / W, ey / H
        widgets = read_picture(os.path.join(d, name + '.eps'))
        rects = radio_rects(os.path.join(d, name + '.info'))
        radios = [wd for wd in widgets if wd['kind'] == 'radio']
        if len(rects) != len(radios):
            faults.append('%s %s: %d radio groups listed, %d drawn' % (screen, name, len(rects), len(radios)))
            continue
        for wd, r in zip(radios, rects):
            wd['rect'] = r
            n = len(wd['texts'])
            cell = (r[3] - r[1]) / n if n else 0
            # A group no wider than its indicators has no label column:
            # its texts stand free beside it, as labels do.
            free = r[2] - r[0] < 2 * cell
            # An item's text may run on beyond the group's right edge, over
            # no other widget.
            wd['texts'] = [(x, y, t, None if free else (x, r[1] + (n - 1 - k) * cell, ex, r[1] + (n - k) * cell))
                           for k, (x, y, t) in enumerate(wd['texts'])]
        # Kept as it is: the DemoB page's scale slider has the narrow label
        # box of its flags (0x981), narrower than its label.
        if name.startswith('p11_'):
            for wd in widgets:
                if wd['kind'] == 'slider' and wd['texts'][1][2] == ' scale':
                    x, y, t, b = wd['texts'][1]
                    wd['texts'][1] = (x, y, t, (b[0], b[1], wd['rect'][2] + 2, b[3]))
                    wd['rect'] = (wd['rect'][0], wd['rect'][1], wd['rect'][2] + 2, wd['rect'][3])
        # Each boxed text with the rectangle of its widget.
        boxed = [(x, y, t, b, wd['rect']) for wd in widgets for (x, y, t, b) in wd['texts'] if b]
        labels = [(x, y, t) for wd in widgets for (x, y, t, b) in wd['texts'] if not b]
        rects = [wd['rect'] for wd in widgets if wd['rect']]

        # The text pixels, in window pixels from the top left.
        xor = (int.from_bytes(text, 'big') ^ int.from_bytes(bare, 'big')).to_bytes(len(text), 'big')
        mask = set()
        for m in re.finditer(rb'[^\x00]', xor):
            i = m.start()
            if abs(text[i] - bare[i]) >= 16:
                mask.add((i // 3 % W, i // 3 // W))
        mask = list(mask)
        if not mask:
            faults.append('%s %s: no text drawn' % (screen, name))
        # Pixel spans in panel units: column c covers x from c * ux to
        # (c + 1) * ux; row r covers y from (H - r - 1) * uy to (H - r) * uy.
        tol_x, tol_y = 0.5 * ux, 0.5 * uy
        # A letter may begin a pixel or so before its text's start.
        slack = 1.5 * ux
        for comp in components(mask, W, H):
            c0 = min(p[0] for p in comp); c1 = max(p[0] for p in comp)
            r0 = min(p[1] for p in comp); r1 = max(p[1] for p in comp)
            x0, x1 = c0 * ux, (c1 + 1) * ux
            y0, y1 = (H - r1 - 1) * uy, (H - r0) * uy
            where = '%s page %s: text pixels at x %.1f..%.1f, y %.1f..%.1f' % (screen, name[1:].replace('_', ' subpanel '),
                                                                              x0, x1, y0, y1)
            if c0 == 0 or r0 == 0 or c1 == W - 1 or r1 == H - 1:
                faults.append(where + ' reach the window edge')
                continue
            inside = lambda b: b[0] - slack <= x0 and x1 <= b[2] + tol_x and b[1] - tol_y <= y0 and y1 <= b[3] + tol_y
            meets = lambda b: x0 < b[2] and b[0] < x1 and y0 < b[3] and b[1] < y1
            # Inside the box of a text, to the right of where that text
            # starts, and over no widget but its own.
            owners = [(x, t) for (x, y, t, b, own) in boxed if inside(b)
                      and not any(meets(r) for r in rects if r != own)]
            if owners:
                if not any(x - slack <= x0 for x, t in owners):
                    faults.append(where + ' lie in the box of %r before it starts' % owners[0][1])
                continue
            hit = [t for (x, y, t, b, own) in boxed if meets(b) and b[2] < ex] + ['a widget' for r in rects if meets(r)]
            if hit:
                faults.append(where + ' leave the box of %r' % hit[0])
                continue
            # A label's text: on the line of a label that starts left of it.
            cy = (y0 + y1) / 2
            line = [(x, y, t) for (x, y, t) in labels if y - 1.6 <= cy <= y + 4.8 and x - slack <= x0]
            if not line:
                faults.append(where + ' belong to no widget')
                continue
            x, y, t = max(line, key=lambda l: (l[0], -abs(cy - l[1] - 1.5)))
            for (ox, oy, ot) in labels:
                if ot != t and abs(oy - y) < 1 and x0 + slack < ox <= x1:
                    faults.append(where + ': label %r runs into label %r' % (t, ot))
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
PY

# The map window: 432 x 432, on the screen, over neither the control panel
# nor the Command Window.
apart() {
  local w1 h1 x1 y1 w2 h2 x2 y2
  read -r w1 h1 x1 y1 <<<"$1"
  read -r w2 h2 x2 y2 <<<"$2"
  [ $x1 -ge $((x2 + w2)) ] || [ $x2 -ge $((x1 + w1)) ] || [ $y1 -ge $((y2 + h2)) ] || [ $y2 -ge $((y1 + h1)) ]
}
for screen in $screens; do
  f=$work/$screen/where.txt
  [ -s "$f" ] || fail "no window places after map open on $screen"
  { read -r panel; read -r command; read -r map; } < "$f"
  read -r mw mh mx my <<<"$map"
  [ "$mw $mh" = "432 432" ] || fail "on $screen the map window is ${mw}x${mh}: $map"
  sw=${screen%x*} sh=${screen#*x}
  [ $mx -ge 0 ] && [ $my -ge 0 ] && [ $((mx + mw)) -le $sw ] && [ $((my + mh)) -le $sh ] ||
    fail "on $screen the map window ($map) leaves the screen"
  apart "$map" "$panel" || fail "on $screen the map window ($map) covers the control panel ($panel)"
  apart "$map" "$command" || fail "on $screen the map window ($map) covers the Command Window ($command)"
done
echo "passed"
