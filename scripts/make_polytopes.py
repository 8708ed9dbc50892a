#!/usr/bin/env python3
"""Writes the polytope files of the 4-D scene ("%dcell.ascii") into a folder.

The six regular polytopes, and for the choices 6 and 7 (108 and 109 cells)
the 54-54 and 54-55 duoprisms: the products of two regular polygons, with
p + q cells (p q-gonal and q p-gonal prisms).  Their polygons have edge 1
(circumradius 1 / (2 sin(pi/n))), so that every edge has the same length.

Each file: the vertex count, one "x y z w" line per vertex, the edge count,
one "a b" line per edge (vertex numbers from 0).  The regular polytopes are
scaled to the circumradius RADIUS so that they sit inside the 4-D box of the
default `4dw`.

    scripts/make_polytopes.py resources/basic
"""
import itertools
import math
import sys

RADIUS = 8.0
PHI = (1 + 5 ** 0.5) / 2


def dist2(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b))


def edges_at_min_distance(vertices):
    best = min(dist2(a, b) for a, b in itertools.combinations(vertices, 2))
    return [(i, j) for (i, a), (j, b) in itertools.combinations(enumerate(vertices), 2)
            if abs(dist2(a, b) - best) < 1e-6 * best]


def even_permutations(n):
    for p in itertools.permutations(range(n)):
        inversions = sum(1 for i in range(n) for j in range(i + 1, n) if p[i] > p[j])
        if inversions % 2 == 0:
            yield p


def signed(values):
    out = set()
    for signs in itertools.product((1, -1), repeat=len(values)):
        out.add(tuple(s * v for s, v in zip(signs, values)))
    return out


def five_cell():
    r5 = 5 ** 0.5
    return [(1, 1, 1, -1 / r5), (1, -1, -1, -1 / r5), (-1, 1, -1, -1 / r5), (-1, -1, 1, -1 / r5), (0, 0, 0, r5 - 1 / r5)]


def tesseract():
    return sorted(signed((1, 1, 1, 1)))


def sixteen_cell():
    return sorted({p for v in signed((1, 0, 0, 0)) for p in itertools.permutations(v)})


def twenty_four_cell():
    return sorted({p for v in signed((1, 1, 0, 0)) for p in itertools.permutations(v)})


def six_hundred_cell():
    vs = set(sixteen_cell()) | signed((0.5, 0.5, 0.5, 0.5))
    base = (PHI / 2, 0.5, 1 / (2 * PHI), 0.0)
    for p in even_permutations(4):
        for v in signed(base):
            vs.add(tuple(round(v[p[k]], 12) for k in range(4)))
    return sorted(vs)


def one_twenty_cell():
    # The dual of the 600-cell: one vertex per tetrahedral cell, joined when
    # two cells share a face.
    vs = six_hundred_cell()
    edges = edges_at_min_distance(vs)
    near = {i: set() for i in range(len(vs))}
    for a, b in edges:
        near[a].add(b)
        near[b].add(a)
    cells = set()
    for a, b in edges:
        common = near[a] & near[b]
        for c in common:
            for d in common & near[c]:
                cells.add(tuple(sorted((a, b, c, d))))
    cells = sorted(cells)
    centres = [tuple(sum(vs[i][k] for i in c) / 4 for k in range(4)) for c in cells]
    by_face = {}
    for n, c in enumerate(cells):
        for face in itertools.combinations(c, 3):
            by_face.setdefault(face, []).append(n)
    dual_edges = sorted(tuple(p) for p in by_face.values() if len(p) == 2)
    return centres, dual_edges


def duoprism(p, q):
    """The p-q duoprism: vertex i * q + j is (polygon p, corner i) x (polygon q, corner j)."""
    rp, rq = 1 / (2 * math.sin(math.pi / p)), 1 / (2 * math.sin(math.pi / q))
    vertices = []
    for i in range(p):
        for j in range(q):
            a, b = 2 * math.pi * i / p, 2 * math.pi * j / q
            vertices.append((rp * math.cos(a), rp * math.sin(a), rq * math.cos(b), rq * math.sin(b)))
    edges = []
    for i in range(p):
        for j in range(q):
            edges.append((i * q + j, ((i + 1) % p) * q + j))
            edges.append((i * q + j, i * q + (j + 1) % q))
    return vertices, edges


def write(folder, cells, vertices, edges=None):
    if edges is None:
        edges = edges_at_min_distance(vertices)
    scale = RADIUS / max(math.sqrt(sum(x * x for x in v)) for v in vertices)
    with open(f"{folder}/{cells}cell.ascii", "w") as f:
        f.write(f"{len(vertices)}\n")
        for v in vertices:
            f.write(" ".join(f"{x * scale:.6f}" for x in v) + "\n")
        f.write(f"{len(edges)}\n")
        for a, b in edges:
            f.write(f"{a} {b}\n")


def main():
    folder = sys.argv[1]
    write(folder, 5, five_cell())
    write(folder, 8, tesseract())
    write(folder, 16, sixteen_cell())
    write(folder, 24, twenty_four_cell())
    write(folder, 600, six_hundred_cell())
    centres, edges = one_twenty_cell()
    write(folder, 120, centres, edges)
    for p, q in ((54, 54), (54, 55)):
        vertices, edges = duoprism(p, q)
        write(folder, p + q, vertices, edges)


if __name__ == "__main__":
    main()
