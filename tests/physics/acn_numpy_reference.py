#!/usr/bin/python3
"""An independent computation of the exact average crossing number and
space writhe with numpy, for the crossing-number unit test.

Usage: acn_numpy_reference.py LINK OUT

LINK holds one component after another: a line "component N CLOSED"
(CLOSED 1 or 0) and then N lines "x y z".  OUT receives one line with the
average crossing number and the space writhe (17 significant digits).

Edges run from each bead to the next (and from the last to the first on a
closed component).  Pairs: every two edges of different components, and
inside a component of at least four beads every two edges that share no
bead.  The pair term is the solid angle that edge b subtends as seen from edge a,
here the area of the spherical quadrilateral of the directions r13, r14,
r24, r23 as two triangles (a different formula from the program's sum of
arcsines); the writhe takes it with the sign of (r34 x r12) . r13.
"""
import sys

import numpy as np


def read_link(name):
    comps = []
    with open(name) as f:
        lines = [l.split() for l in f if l.strip()]
    k = 0
    while k < len(lines):
        head = lines[k]
        n, closed = int(head[1]), head[2] == "1"
        pts = np.array([[float(v) for v in lines[k + 1 + i]] for i in range(n)])
        comps.append((pts, closed))
        k += 1 + n
    return comps


def edges_and_pairs(comps):
    starts, ends, first, pair_i, pair_j = [], [], [], [], []
    base = 0
    spans = []
    for pts, closed in comps:
        n = len(pts)
        m = n if closed else n - 1
        for i in range(m):
            starts.append(pts[i])
            ends.append(pts[(i + 1) % n])
        spans.append((base, m, n, closed))
        base += m
    for c, (b, m, n, closed) in enumerate(spans):
        if n >= 4:
            i, j = np.triu_indices(m, 2)
            keep = ~(closed & (i == 0) & (j == m - 1))
            pair_i.append(b + i[keep])
            pair_j.append(b + j[keep])
        for (b2, m2, _, _) in spans[c + 1:]:
            i, j = np.meshgrid(np.arange(m), np.arange(m2), indexing="ij")
            pair_i.append(b + i.ravel())
            pair_j.append(b2 + j.ravel())
    none = [np.zeros(0, dtype=int)]
    return (np.array(starts), np.array(ends), np.concatenate(pair_i + none).astype(int),
            np.concatenate(pair_j + none).astype(int))


def triangle_solid_angle(a, b, c):
    """Signed solid angle of the triangle of directions a, b, c (one row
    per pair), by the formula of Van Oosterom and Strackee."""
    la, lb, lc = (np.sqrt(np.sum(v * v, axis=1)) for v in (a, b, c))
    det = np.sum(a * np.cross(b, c), axis=1)
    den = (la * lb * lc + np.sum(a * b, axis=1) * lc + np.sum(a * c, axis=1) * lb +
           np.sum(b * c, axis=1) * la)
    return 2.0 * np.arctan2(det, den)


def main():
    comps = read_link(sys.argv[1])
    S, E, I, J = edges_and_pairs(comps)
    p1, p2, p3, p4 = S[I], E[I], S[J], E[J]
    r13, r14, r24, r23 = p3 - p1, p4 - p1, p4 - p2, p3 - p2
    # The directions from edge a to edge b fill the quadrilateral r13, r14,
    # r24, r23 on the sphere; its area is the pair's solid angle.
    omega = np.abs(triangle_solid_angle(r13, r14, r24) + triangle_solid_angle(r13, r24, r23))
    s = np.sum(np.cross(p4 - p3, p2 - p1) * r13, axis=1)
    ok = ~np.isnan(omega)
    acn = np.sum(omega[ok]) / (2 * np.pi)
    writhe = np.sum((np.sign(s) * omega)[ok]) / (2 * np.pi)
    with open(sys.argv[2], "w") as f:
        f.write("%.17g %.17g\n" % (acn, writhe))


main()
