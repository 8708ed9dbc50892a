#!/usr/bin/env python3
"""Builds the knot catalogue's files from the Dowker-Thistlethwaite codes of
the standard table (a text file of NAME CODE lines).

Each code is realised as a planar diagram: the labels 1..2n run along the
components, each crossing pairs an odd label with an even one, and the
cyclic order of the four half-edges at every crossing is searched (two
choices a crossing, the first fixed) until the diagram has n + 2 faces,
which makes it planar.  The plane graph, its edges cut in three and every
face but the outer one fanned from a centre, gets a Tutte embedding with
the outer face on a circle; each crossing is lifted to +H on its over
strand and -H on its under strand.  The program then relaxes the beads
under the no-collision constraint until the position is safe and saves a
native knot file named as the entry.  The unknot and the unlinks of 2 to 5
circles are made directly.  The writhe catalogue's names (3_1, 6_2_3) are
links to the same files.

  scripts/make_catalogue.py TABLE PROGRAM OUTDIR
"""
import math
import os
import subprocess
import sys
import tempfile

HEIGHT = 1.0        # lift of a crossing's strands above and below the plane
SPACING = 1.1       # bead spacing of the first embedding
CUTS = 3            # each edge of the diagram becomes this many segments
RELAX_STEPS = 400
TARGET_SIZE = 6.0    # half-extent of a saved entry
SHRINK_LIMIT = 0.3   # the most a relaxed entry is shrunk
MIN_GAP = 0.4       # smallest distance of two diagram points in the plane


def parse_code(text):
    """Returns (partner, over, component of label, labels of components)."""
    comps = [c.split() for c in text.split('|')] if text.strip() else []
    n = sum(len(c) for c in comps)
    partner = {}
    odd_over = {}
    comp_labels = []
    odd = 1
    for c in comps:
        start = odd
        for word in c:
            v = int(word)
            e = abs(v)
            partner[odd] = e
            partner[e] = odd
            odd_over[odd] = v > 0
            odd += 2
        comp_labels.append(list(range(start, odd)))
    over = {}
    for o, flag in odd_over.items():
        over[o] = flag
        over[partner[o]] = not flag
    return n, partner, over, comp_labels


def successor(comp_labels):
    nxt = {}
    for labels in comp_labels:
        for i, l in enumerate(labels):
            nxt[l] = labels[(i + 1) % len(labels)]
    return nxt


def crossing_darts(n, partner, comp_labels, choice):
    """Rotation (counter-clockwise) of the half-edges at each crossing.
    Edge l runs from label l to its successor; a half-edge is (edge, end)
    with end 0 at the edge's start, 1 at its end."""
    prev = {v: k for k, v in successor(comp_labels).items()}
    rot = {}
    index = {}
    odds = sorted(l for l in partner if l % 2 == 1)
    for x, a in enumerate(odds):
        b = partner[a]
        in_a, out_a = (prev[a], 1), (a, 0)
        in_b, out_b = (prev[b], 1), (b, 0)
        if choice[x] > 0:
            rot[x] = [in_a, in_b, out_a, out_b]
        else:
            rot[x] = [in_a, out_b, out_a, in_b]
        index[a] = index[b] = x
    return rot, index


def trace_faces(rot, index):
    at = {}
    for x, darts in rot.items():
        for i, d in enumerate(darts):
            at[d] = (x, i)
    seen = set()
    faces = []
    for start in at:
        if start in seen:
            continue
        face = []
        d = start
        while d not in seen:
            seen.add(d)
            face.append(d)
            other = (d[0], 1 - d[1])
            x, i = at[other]
            d = rot[x][(i - 1) % 4]
        faces.append(face)
    return faces


def realise(n, partner, comp_labels):
    for bits in range(1 << max(n - 1, 0)):
        choice = [1] + [1 if bits >> k & 1 else -1 for k in range(n - 1)]
        rot, index = crossing_darts(n, partner, comp_labels, choice)
        faces = trace_faces(rot, index)
        if len(faces) == n + 2:
            return choice, rot, index, faces
    raise ValueError('no planar realisation')


def embed(n, partner, comp_labels):
    choice, rot, index, faces = realise(n, partner, comp_labels)
    nxt = successor(comp_labels)
    # Vertices: crossings 0..n-1, then CUTS-1 points along each edge.
    edge_points = {}
    count = n
    for l in sorted(nxt):
        edge_points[l] = list(range(count, count + CUTS - 1))
        count += CUTS - 1

    def edge_chain(l):
        return [index[l]] + edge_points[l] + [index[nxt[l]]]

    def face_cycle(face):
        cycle = []
        for (l, end) in face:
            chain = edge_chain(l)
            if end == 1:
                chain = chain[::-1]
            cycle.extend(chain[:-1])
        return cycle

    cycles = [face_cycle(f) for f in faces]
    outer = max(range(len(cycles)), key=lambda k: len(cycles[k]))
    nbrs = {v: set() for v in range(count)}
    for l in nxt:
        chain = edge_chain(l)
        for a, b in zip(chain, chain[1:]):
            nbrs[a].add(b)
            nbrs[b].add(a)
    pos = {}
    fixed = set(cycles[outer])
    ring = cycles[outer]
    radius = 1.0
    for k, v in enumerate(ring):
        t = 2 * math.pi * k / len(ring)
        pos[v] = (radius * math.cos(t), radius * math.sin(t))
    for k, cyc in enumerate(cycles):
        if k == outer:
            continue
        c = count
        count += 1
        nbrs[c] = set(cyc)
        for v in cyc:
            nbrs[v].add(c)
    for v in range(count):
        pos.setdefault(v, (0.0, 0.0))
    for _ in range(3000):
        for v in range(count):
            if v in fixed:
                continue
            sx = sum(pos[u][0] for u in nbrs[v])
            sy = sum(pos[u][1] for u in nbrs[v])
            pos[v] = (sx / len(nbrs[v]), sy / len(nbrs[v]))
    return nxt, index, edge_points, pos


def polyline(n, partner, over, comp_labels, scale):
    nxt, index, edge_points, pos = embed(n, partner, comp_labels)
    comps = []
    for labels in comp_labels:
        pts = []
        for l in labels:
            x, y = pos[index[l]]
            z = HEIGHT if over[l] else -HEIGHT
            pts.append((x * scale, y * scale, z))
            for v in edge_points[l]:
                x, y = pos[v]
                pts.append((x * scale, y * scale, 0.0))
        comps.append(pts)
    return comps


def resample(pts, spacing):
    """Beads at equal arc length along the closed polyline."""
    closed = pts + [pts[0]]
    lengths = [math.dist(a, b) for a, b in zip(closed, closed[1:])]
    total = sum(lengths)
    count = max(3, round(total / spacing))
    step = total / count
    out = []
    seg, start = 0, 0.0
    for k in range(count):
        s = k * step
        while start + lengths[seg] < s:
            start += lengths[seg]
            seg += 1
        a, b = closed[seg], closed[seg + 1]
        f = (s - start) / lengths[seg] if lengths[seg] > 0 else 0.0
        out.append(tuple(a[i] + f * (b[i] - a[i]) for i in range(3)))
    return out


def min_plane_gap(comps):
    pts = [p for c in comps for p in c]
    best = 1e9
    for i in range(len(pts)):
        for j in range(i + 1, len(pts)):
            d = math.dist(pts[i][:2], pts[j][:2])
            if d > 1e-9:
                best = min(best, d)
    return best


def circle(cx, cy, r, beads):
    return [(cx + r * math.cos(2 * math.pi * k / beads),
             cy + r * math.sin(2 * math.pi * k / beads), 0.0) for k in range(beads)]


def write_ascii(path, comps):
    with open(path, 'w') as f:
        for c in comps:
            f.write('% closed\n')
            for p in c:
                f.write('%.6f %.6f %.6f\n' % p)


def run_program(program, script):
    r = subprocess.run([program, '-nographics', '-stdin'], input=script, capture_output=True,
                       text=True, timeout=600)
    return r.stdout


def read_listing(path):
    """The components of an ascii listing (blank lines between them)."""
    comps, cur = [], []
    for line in open(path):
        words = line.split()
        if len(words) == 3:
            cur.append(tuple(float(w) for w in words))
        elif cur:
            comps.append(cur)
            cur = []
    if cur:
        comps.append(cur)
    return comps


def relax_and_save(program, ascii_path, out_path, steps):
    """Relaxes the link, brings it to about the size of the program's own
    constructions (centred, half-extent TARGET_SIZE, never shrunk below
    SHRINK_LIMIT so that beads stay apart), and saves it when safe."""
    relaxed = ascii_path + '.relaxed'
    run_program(program, 'verbose = 0\nload %s\ncollision none\n' % ascii_path
                + ('go %d\n' % steps if steps else '')
                + 'sformat = 3\nsave %s\nexit\n' % relaxed)
    comps = read_listing(relaxed)
    pts = [p for c in comps for p in c]
    centre = [sum(p[i] for p in pts) / len(pts) for i in range(3)]
    extent = max(abs(p[i] - centre[i]) for p in pts for i in range(3))
    factor = max(min(1.0, TARGET_SIZE / extent), SHRINK_LIMIT)
    write_ascii(ascii_path, [[tuple((p[i] - centre[i]) * factor for i in range(3)) for p in c] for c in comps])
    out = run_program(program, 'verbose = 0\nload %s\nsafe\nverbose = 1\nsave %s\nexit\n'
                      % (ascii_path, out_path))
    if 'Current position is safe.' not in out:
        if os.path.exists(out_path):
            os.unlink(out_path)
        return False
    return True


def main():
    table, program, outdir = sys.argv[1:4]
    only = set(sys.argv[4:])
    os.makedirs(outdir, exist_ok=True)
    entries = []
    for line in open(table):
        if line.startswith('#') or not line.strip():
            continue
        name, _, code = line.strip().partition(' ')
        entries.append((name, code.strip() or None))
    for k in range(2, 6):
        entries.append(('0.%d.1' % k, None))
    tmp = tempfile.mkdtemp()
    for name, code in entries:
        if only and name not in only:
            continue
        ascii_path = os.path.join(tmp, 'entry.txt')
        steps = RELAX_STEPS
        if os.path.exists(os.path.join(outdir, name)):
            continue
        if name == '0.1':
            comps = [circle(0, 0, 5.0, 52)]
            steps = 0
        elif code is None:
            count = int(name.split('.')[1])
            comps = [circle(12.0 * k, 0, 5.0, 52) for k in range(count)]
            steps = 0
        else:
            comps = None
        out_path = os.path.join(os.path.abspath(outdir), name)
        # A diagram whose strands came too close is laid out larger.
        for widen in (1.0, 1.6, 2.5, 4.0):
            if code is not None:
                n, partner, over, comp_labels = parse_code(code)
                scale = (4.0 + 1.6 * n) * widen
                raw = polyline(n, partner, over, comp_labels, scale)
                gap = min_plane_gap(raw)
                if gap < MIN_GAP * widen:
                    raw = polyline(n, partner, over, comp_labels, scale * MIN_GAP * widen / gap)
                comps = [resample(c, SPACING) for c in raw]
            write_ascii(ascii_path, comps)
            if relax_and_save(program, ascii_path, out_path, steps):
                break
        else:
            raise RuntimeError('not safe: ' + name)
        print(name, sum(len(c) for c in comps), widen, flush=True)
    # The writhe catalogue names the same files with '_' for '.'.
    for name, _ in entries:
        alias = os.path.join(outdir, name.replace('.', '_'))
        if not os.path.lexists(alias):
            os.symlink(name, alias)


if __name__ == '__main__':
    main()
