#!/usr/bin/env python3
"""Writes the tangle-template knot files of the basic polyhedra.

A basic polyhedron is a 4-valent plane graph; each is the medial graph of
a small plane graph G: one vertex on the middle of every edge of G, and,
in every face of G, a strand joining the middles of two edges that meet at
a corner.  The template holds one open strand per corner of G (running
from near one edge middle, round the corner, to near the next) and one
tangle holder per edge of G, whose four ends are the strand ends at that
edge's middle.

Handing: a holder of kind 'v' lists its four ends anticlockwise seen from
+z (so the holder's frame is the tangle's own, w = +z), starting with two
ends that run to the same vertex of G: the region between bead[0] (NE) and
bead[1] (NW) is a vertex region of G.  A holder of kind 'f' is turned a
quarter and mirrored: its ends start with two that run into the same face
of G and its hand flag is set (the bead numbers are negated in the file).
The tangle 1 is the same crossing in both kinds, so the tangle 1 in every
holder gives the alternating diagram of the polyhedron (6* the Borromean
rings, 8* the knot 8_18); a twist tangle such as 2 lies across the edge of
G in a holder of one kind and along it in the other, which is how 2 and 20
differ at a vertex.

Numbering: the k-th tangle of a notation on an N-vertex polyhedron goes to
holder N - k, since the calculator puts the tangle on top of its stack (the
last one written) into holder 0.  The orders and kinds below make the
notations of the knot tables give their knots: 2:2:20 and 20:20:20 the
knots 9_39 and 9_41, .2.2 and .2.20 the knots 8_17 and 8_16, .2.2.2 9_38,
8*20 9_34.

The 4-valent planar 3-connected graphs with 10 vertices are three, the
medial graphs of the pentagonal pyramid (10*, a knot), of the octahedron
without two skew edges (10**, a two-component link) and of the octahedron
without two opposite edges (10***, four components); of the three with 11
vertices, 11* is the one whose alternating diagram is a knot.

Usage: make_polyhedron_templates.py OUTPUT_FOLDER
"""
import math
import struct
import sys

# Plane graphs G (vertex coordinates, edges); their medial graphs are the
# polyhedra.  Straight edges, no two crossing.
def regular(n, radius, phase=0.0):
    return [(radius * math.cos(phase + 2 * math.pi * k / n), radius * math.sin(phase + 2 * math.pi * k / n))
            for k in range(n)]


def cycle_edges(n, start=0):
    return [(start + k, start + (k + 1) % n) for k in range(n)]


def pyramid(n):
    vertices = regular(n, 4.0, math.pi / 2) + [(0.0, 0.0)]
    edges = cycle_edges(n) + [(k, n) for k in range(n)]
    return vertices, edges


def prism():
    vertices = regular(3, 4.0, math.pi / 2) + regular(3, 1.6, math.pi / 2)
    edges = cycle_edges(3) + cycle_edges(3, 3) + [(k, k + 3) for k in range(3)]
    return vertices, edges


def octahedron():
    """The octahedron as an outer triangle A B C and an inner one a b c,
    each inner vertex opposite (not joined) to the outer one of its letter."""
    vertices = regular(3, 6.0, math.pi / 2) + regular(3, 1.6, -math.pi / 2)
    A, B, C, a, b, c = range(6)
    edges = [(A, B), (B, C), (C, A), (a, b), (b, c), (c, a), (A, b), (A, c), (B, a), (B, c), (C, a), (C, b)]
    return vertices, edges


def without(graph, *removed):
    vertices, edges = graph
    return vertices, [e for e in edges if e not in removed]


def stacked_bipyramid_less_one_edge():
    """The triangular bipyramid with apices Q and T over the triangle R U W,
    a vertex P set into the face T U W, and the edge T U taken out."""
    Q, U, W, R, T, P = range(6)
    vertices = [(0.0, 7.5), (-7.5, -4.5), (7.5, -4.5), (0.0, 2.2), (0.8, -1.5), (0.0, -3.3)]
    edges = [(Q, U), (Q, W), (U, W), (Q, R), (R, U), (R, W), (R, T), (T, W), (P, T), (P, U), (P, W)]
    return vertices, edges


def plain(graph):
    """The graph with its holders in edge order, all of kind 'v'."""
    return graph, [(e, "v") for e in range(len(graph[1]))]


A, B, C, a, b, c = range(6)
TETRAHEDRON = pyramid(3)

# name: (G, holders), the holders as (edge of G, kind) for holder 0, 1, ...;
# 1* is written by hand below (G a single loop).
POLYHEDRA = {
    "3*": plain((regular(3, 4.0, math.pi / 2), cycle_edges(3))),
    "6*": (TETRAHEDRON, [(0, "v"), (1, "v"), (3, "v"), (2, "v"), (4, "v"), (5, "v")]),
    "6**": (TETRAHEDRON, [(4, "v"), (3, "v"), (2, "v"), (5, "v"), (1, "f"), (0, "v")]),
    # 6* seen with the other colouring: every holder turned and mirrored.
    "6***": (TETRAHEDRON, [(0, "f"), (1, "f"), (3, "f"), (2, "f"), (4, "f"), (5, "f")]),
    "8*": plain(pyramid(4)),
    "9*": plain(prism()),
    "10*": plain(pyramid(5)),
    "10**": plain(without(octahedron(), (A, B), (C, a))),
    "10***": plain(without(octahedron(), (A, B), (a, b))),
    "11*": plain(stacked_bipyramid_less_one_edge()),
}

HOLDER_RADIUS = 0.3
CORNER_DEPTH = 0.6
BEAD_SPACING = 0.25


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def unit(a):
    n = math.hypot(a[0], a[1])
    return (a[0] / n, a[1] / n)


def angle(a):
    return math.atan2(a[1], a[0]) % (2 * math.pi)


def faces_of(vertices, edges):
    """Faces as lists of corners (u, v, x): arriving at v from u, leaving to x;
    the face lies to the left of every directed edge."""
    neighbours = {v: [] for v in range(len(vertices))}
    for a, b in edges:
        neighbours[a].append(b)
        neighbours[b].append(a)
    for v in neighbours:
        neighbours[v].sort(key=lambda w: angle(sub(vertices[w], vertices[v])))
    seen = set()
    faces = []
    for a, b in edges:
        for start in ((a, b), (b, a)):
            if start in seen:
                continue
            face = []
            u, v = start
            while (u, v) not in seen:
                seen.add((u, v))
                ring = neighbours[v]
                x = ring[(ring.index(u) - 1) % len(ring)]
                face.append((u, v, x))
                u, v = v, x
            faces.append(face)
    return faces


def polyline_points(points):
    """Beads along the polyline, about BEAD_SPACING apart, ends included."""
    out = [points[0]]
    for p, q in zip(points, points[1:]):
        n = max(2, int(math.ceil(math.dist(p, q) / BEAD_SPACING)))
        for k in range(1, n + 1):
            out.append(add(p, mul(sub(q, p), k / n)))
    return out


def medial_template(vertices, edges):
    edge_index = {}
    for i, (a, b) in enumerate(edges):
        edge_index[(a, b)] = edge_index[(b, a)] = i
    middle = [mul(add(vertices[a], vertices[b]), 0.5) for a, b in edges]
    strands = []     # bead lists
    ends = [[] for _ in edges]   # per holder: (angle, bead number, corner vertex)
    bead = 0
    for face in faces_of(vertices, edges):
        for u, v, x in face:
            d1 = unit(sub(vertices[u], vertices[v]))
            d2 = unit(sub(vertices[x], vertices[v]))
            a2 = angle(d2)
            sweep = (angle(d1) - a2) % (2 * math.pi)
            if sweep == 0.0:
                sweep = 2 * math.pi
            bis = a2 + sweep / 2
            corner = add(vertices[v], mul((math.cos(bis), math.sin(bis)), CORNER_DEPTH))
            e1, e2 = edge_index[(u, v)], edge_index[(v, x)]
            m1, m2 = middle[e1], middle[e2]
            s1 = add(m1, mul(unit(sub(corner, m1)), HOLDER_RADIUS))
            s2 = add(m2, mul(unit(sub(corner, m2)), HOLDER_RADIUS))
            points = polyline_points([s1, corner, s2])
            strands.append(points)
            ends[e1].append((angle(sub(s1, m1)), bead, v))
            ends[e2].append((angle(sub(s2, m2)), bead + len(points) - 1, v))
            bead += len(points)
    return strands, ends


def holder_ends(around, kind):
    """The four bead numbers of a holder of the kind ('v' or 'f', see the
    top of this file) from the ends at its edge middle.  Negating sets the
    hand flag; a holder's other ends carry it when one of them is bead 0."""
    around = sorted(around)
    assert len(around) == 4, around
    for i in range(4):
        same_vertex = around[i][2] == around[(i + 1) % 4][2]
        if kind == "v" and same_vertex:
            return [around[(i + k) % 4][1] for k in range(4)]
        if kind == "f" and not same_vertex:
            return [-around[(i + k) % 4][1] for k in range(4)]
    raise AssertionError("no pair of ends of the wanted kind")


def one_star_template():
    """1*: one holder, an arc over its top (NE to NW) and one under its
    bottom (SW to SE)."""
    r = HOLDER_RADIUS
    c = r / math.sqrt(2)
    top = polyline_points([(c, c), (c, 1.2), (-c, 1.2), (-c, c)])
    bottom = polyline_points([(-c, -c), (-c, -1.2), (c, -1.2), (c, -c)])
    n = len(top)
    return [top, bottom], [[0, n - 1, n, n + len(bottom) - 1]]


def section(tag, body):
    return tag.encode() + struct.pack(">I", len(body)) + body


def knot_file(name, strands, holders):
    data = b"Quorvane 1.0  \f\n"
    data += section("NAME", (name + " tangle template").encode())
    for points in strands:
        data += b"comp" + b"Attr" + struct.pack(">I", 0)
        body = b"".join(struct.pack(">fff", x, y, 0.0) for x, y in points)
        data += section("LOCF", body)
    data += section("THOL", b"".join(struct.pack(">iiii", *h) for h in holders))
    data += b"endf\n\n\n\n"
    return data


def file_name(name):
    return (name + "tpoly.k").replace("*", "s")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_polyhedron_templates.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    templates = {"1*": one_star_template()}
    for name, ((vertices, edges), order) in POLYHEDRA.items():
        strands, ends = medial_template(vertices, edges)
        templates[name] = (strands, [holder_ends(ends[e], kind) for e, kind in order])
    for name, (strands, holders) in templates.items():
        with open(f"{folder}/{file_name(name)}", "wb") as out:
            out.write(knot_file(name, strands, holders))


if __name__ == "__main__":
    main()
