#!/usr/bin/python3
"""An independent computation of the proximity map with numpy, for the
proximity-map unit test.

Usage: proxmap_numpy_reference.py BEADS MODE OUT

BEADS holds one line per bead: "x y z next prev" (the bead numbers of the
ring neighbours).  MODE is 1 (edges), 2 (beads), 4 (lattice) or 8 (angle).
OUT receives the n x n matrix, one row per line, values with 17 digits.

Edges mode: edge i runs from bead i to bead next(i); the distance of two
edges is the minimum over the clamped closest-point parameters, found here
by the textbook clamp-and-reproject method on the whole square at once,
with every end point against the other segment as well (which covers
parallel and collinear pairs exactly).
"""
import sys

import numpy as np


def point_segment(p, a, b):
    """Distances of points p to segments a-b, element-wise."""
    ab = b - a
    l2 = np.einsum("...k,...k->...", ab, ab)
    safe = np.where(l2 > 0, l2, 1.0)
    t = np.clip(np.einsum("...k,...k->...", p - a, ab) / safe, 0.0, 1.0)
    t = np.where(l2 > 0, t, 0.0)
    q = a + t[..., None] * ab
    return np.linalg.norm(p - q, axis=-1)


def edges(pos, nxt):
    n = len(pos)
    a0 = np.broadcast_to(pos[:, None, :], (n, n, 3))
    a1 = np.broadcast_to(pos[nxt][:, None, :], (n, n, 3))
    b0 = np.broadcast_to(pos[None, :, :], (n, n, 3))
    b1 = np.broadcast_to(pos[nxt][None, :, :], (n, n, 3))
    d1 = a1 - a0
    d2 = b1 - b0
    r = a0 - b0
    a = np.einsum("...k,...k->...", d1, d1)
    e = np.einsum("...k,...k->...", d2, d2)
    b = np.einsum("...k,...k->...", d1, d2)
    c = np.einsum("...k,...k->...", d1, r)
    f = np.einsum("...k,...k->...", d2, r)
    den = a * e - b * b
    ok = den > 1e-12 * np.maximum(a * e, 1e-300)
    s = np.where(ok, np.clip((b * f - c * e) / np.where(ok, den, 1.0), 0, 1), 0.0)
    t = (b * s + f) / np.where(e > 0, e, 1.0)
    t = np.clip(t, 0, 1)
    s = np.clip((b * t - c) / np.where(a > 0, a, 1.0), 0, 1)
    interior = np.linalg.norm((a0 + s[..., None] * d1) - (b0 + t[..., None] * d2), axis=-1)
    ends = np.minimum.reduce([
        point_segment(a0, b0, b1),
        point_segment(a1, b0, b1),
        point_segment(b0, a0, a1),
        point_segment(b1, a0, a1),
    ])
    return np.minimum(interior, ends)


def main():
    data = np.loadtxt(sys.argv[1], ndmin=2)
    mode = int(sys.argv[2])
    pos = data[:, 0:3]
    nxt = data[:, 3].astype(int)
    prv = data[:, 4].astype(int)
    diff = pos[:, None, :] - pos[None, :, :]
    dist = np.linalg.norm(diff, axis=-1)
    if mode == 1:
        m = edges(pos, nxt)
    elif mode == 2:
        m = dist
    elif mode == 4:
        # Halves away from zero: the differences are non-negative here.
        m = np.floor(np.abs(diff) + 0.5).sum(axis=-1)
    else:
        u = pos - pos[prv]
        lu = np.linalg.norm(u, axis=-1)
        u = np.where(lu[:, None] > 0, u / np.where(lu > 0, lu, 1.0)[:, None], 0.0)
        m = dist * (1.0 - np.abs(u @ u.T))
    np.fill_diagonal(m, 0.0) if mode != 1 else None
    np.savetxt(sys.argv[3], m, fmt="%.17g")


main()
