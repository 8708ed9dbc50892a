#!/usr/bin/python3
"""Measures the z-value table of the lattice engine: for each knot type and
target length L, the fugacity z at which the engine's own BFACF chain has
mean length L, and writes it as src/lattice/z_value_table.cpp.

What "mean length" means.  A BFACF run at fixed z (method BFACF, the
probabilities the engine derives from z) draws an edge uniformly among the
n edges, so its stationary law is P(n) ~ n p_n z^n (p_n: the number of
lattice polygons of the knot type with n edges; "length" is the edge
count, which for a closed polygon is also its vertex count).  Two averages
of the edge count along a run differ by a few per cent:
  accepted: over the moves made (a sample after every successful move);
  attempts: over the moves attempted (what `bfacf length average` shows).
Short, compact conformations refuse more moves, so the first is 2-3% longer
at the same z.  The 12 given values (lengths 56, 100, 200, 300 of 3_1,
4_1 and 5_1), which the table keeps as they are, follow the first:
over the moves made, 10 of them give their length within two standard
errors, and 4_1 and 5_1 at 56 give 56.1 and 56.2 (2.8 and 6 standard
errors, a z 0.0001 and 0.0004 too high); over the moves attempted all 12
fall 1.5 to 4 edges (2-3%) short (at z = 0.207998 a trefoil's mean is
99.5 +- 0.4 over the moves made, 96.6 +- 0.3 over the moves attempted).
The grand-canonical law (p_n z^n) gives means up to 20% shorter, BFACFq
with q = 2 (n^2 p_n z^n) 1% to 30% longer, neither by a steady amount.
The table therefore uses the moves-made average (--mean accepted);
--mean attempts writes the other.  The chance that an attempt succeeds is
exact for each sampled conformation: (p+ P + p- M + 2 p0 C) / n with P, M
and C its available +2, -2 and 0 moves (`bfacf moves m`; a corner can be
drawn from either of its edges), and it depends on z only through p+, p-,
p0, so one set of runs gives both averages at every z.

Method.
1. Starting conformations.  Every prime knot type comes from the catalogue
   (`load K`), is scaled by 3 (`scale 3`) so that no two strands come
   within a lattice step, put on the lattice (`embed clk`, `bfacf load`)
   and shrunk by a short run at z = 0.1; its NEWS string (`bfacf news`) is
   kept.  The knot type is checked: the knot determinant |Delta(-1)| of the
   lattice polygon (from a generic projection, by the colouring matrix)
   must equal that of the catalogue knot.  The composite types are
   connected sums of two such lattice knots (one beside the other, joined
   across a plane that meets the new polygon in two edges; a mirror image
   is the NEWS string with E and W exchanged), their determinant checked
   against the product of the factors':
     6c_1 = 3_1 # 3_1,  6c_2 = 3_1 # 3_1*,  7c_1 = 3_1 # 4_1,
     8c_1 = 3_1 # 5_1,  8c_2 = 3_1 # 5_1*,  8c_3 = 3_1 # 5_2,
     8c_4 = 3_1 # 5_2*, 8c_5 = 4_1 # 4_1.
2. Pilot runs.  Per knot type, five runs at z = 0.12, 0.17, 0.195, 0.205
   and 0.210 (and 0.2125 for 3_1, 4_1 and 5_1), PILOT_MOVES moves each,
   give a first curve of mean length against z, from which the z-values
   of the production runs are read.
3. Production runs.  Per knot type, runs at the z of mean lengths 60, 100
   and 165 (the 43 types of all lengths up to 200: the prime and composite
   knots of at most eight crossings), 100 and 150 (the 49 types 9_1 ..
   9_49, lengths 100 and 150 only), and 290 for 3_1, 4_1 and 5_1 (length
   300).  Each run has MOVES attempted moves (three times as many at 290)
   in `bfacf step` batches of SAMPLE_EVERY moves; after each batch the
   edge count and the available moves are one sample.  The first 5% of the
   samples are dropped as equilibration.  A run whose mean length misses
   its target by more than a fifth is followed by a second run at the z
   the first runs give for it.  Runs are independent `quorvane
   -nographics` processes, JOBS at a time, each with its own seed.
4. Histogram reweighting.  The length histograms of the production runs of
   a type are combined by the multiple-histogram (WHAM) equations into one
   estimate of n p_n, and the mean available moves per length are pooled
   over the runs; the mean length at any z follows, and z for each target
   length is its root (bisection in log z).  A target outside the range
   the runs reach is left not known.
5. Errors.  Every run is cut into 10 blocks of equal length (each far
   longer than the autocorrelation time of the length); the jackknife over
   the blocks (block b left out of every run at once) gives the standard
   error of each z and of each mean length.  The table lists them per row,
   and its header gives the comparison with the 12 given values.

Run lengths (defaults, as used for the shipped table): PILOT_MOVES = 1.5e7,
MOVES = 3e8 per production run, SAMPLE_EVERY = 2000; 230 production runs
and 2 second runs, about 7e10 moves, 23 minutes with 6 jobs.  Standard
errors of z in the shipped table (median per row): 2e-4 at length 56
(largest 1.2e-3, for eight-crossing knots, whose mean length hardly moves
with z there), 6e-5 to 7e-5 from 85 to 150, 1.5e-4 at 200, 8e-5 at 300.

  scripts/make_z_values.py [--quorvane build/bin/quorvane] [--jobs 6]
      [--moves 3e8] [--work DIR] [--output src/lattice/z_value_table.cpp]
      [--mean accepted|attempts]
      [--types 3_1,4_1]   (a subset, for a quick look; writes no table)
"""
import argparse
import concurrent.futures
import hashlib
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import threading

import numpy as np

LENGTHS = [56] + list(range(60, 121, 5)) + [124] + list(range(125, 201, 5)) + [300]
assert len(LENGTHS) == 32


def type_names():
    names = ["0_1", "3_1", "4_1", "5_1", "5_2"]
    names += ["6_%d" % i for i in range(1, 4)]
    names += ["7_%d" % i for i in range(1, 8)]
    names += ["8_%d" % i for i in range(1, 22)]
    names += ["9_%d" % i for i in range(1, 50)]
    names += ["6c_1", "6c_2", "7c_1"] + ["8c_%d" % i for i in range(1, 6)]
    return names


NAMES = type_names()
assert len(NAMES) == 93
# Types with values at every length up to 200: the knots of at most eight
# crossings, prime and composite.
FULL_TYPES = [n for n in NAMES if n != "0_1" and not n.startswith("9_")]
assert len(FULL_TYPES) == 43
LONG_TYPES = ["3_1", "4_1", "5_1"]
COMPOSITES = {
    "6c_1": ("3_1", False, "3_1", False), "6c_2": ("3_1", False, "3_1", True),
    "7c_1": ("3_1", False, "4_1", False), "8c_1": ("3_1", False, "5_1", False),
    "8c_2": ("3_1", False, "5_1", True), "8c_3": ("3_1", False, "5_2", False),
    "8c_4": ("3_1", False, "5_2", True), "8c_5": ("4_1", False, "4_1", False),
}
QUOTED = {
    (56, "3_1"): 0.196565, (56, "4_1"): 0.183241, (56, "5_1"): 0.173507,
    (100, "3_1"): 0.207998, (100, "4_1"): 0.204489, (100, "5_1"): 0.201898,
    (200, "3_1"): 0.211842, (200, "4_1"): 0.210948, (200, "5_1"): 0.210230,
    (300, "3_1"): 0.212582, (300, "4_1"): 0.212186, (300, "5_1"): 0.211782,
}
UNKNOWN = 108.0
Z_CRITICAL = 0.2134

PILOT_Z = [0.12, 0.17, 0.195, 0.205, 0.210]
LONG_PILOT_Z = 0.2125
BLOCKS = 10
BURN_IN = 0.05
WINDOW = 30


def covered(length, name):
    if name == "0_1":
        return False
    if length == 300:
        return name in LONG_TYPES
    if length in (100, 150):
        return True
    return name in FULL_TYPES


def production_targets(name):
    if name.startswith("9_"):
        return [100, 150]
    return [60, 100, 165] + ([290] if name in LONG_TYPES else [])


# ---------------------------------------------------------------------------
# Running the program
# ---------------------------------------------------------------------------

def run_program(args, lines, work):
    """Runs quorvane -nographics in WORK with the command lines LINES (an
    iterable, written to its input as it reads) and returns its output."""
    proc = subprocess.Popen([args.quorvane, "-nographics"], cwd=work, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def feed():
        try:
            chunk = []
            for line in lines:
                chunk.append(line)
                if len(chunk) >= 4096:
                    proc.stdin.write("\n".join(chunk) + "\n")
                    chunk = []
            if chunk:
                proc.stdin.write("\n".join(chunk) + "\n")
            proc.stdin.write("exit\n")
            proc.stdin.close()
        except BrokenPipeError:
            pass

    writer = threading.Thread(target=feed)
    writer.start()
    out = proc.stdout.read()
    proc.wait()
    writer.join()
    return out


def seed_of(*words):
    return int(hashlib.sha256(" ".join(map(str, words)).encode()).hexdigest()[:7], 16) + 1


NEWS_LINE = re.compile(r"^(?:Quorvane> )*([NEWSUD]{4,})\s*$")
MOVES_LINE = re.compile(r"^(?:Quorvane> )*(\d+) (\d+) (\d+) (\d+)\s*$")
SAMPLE_LINE = re.compile(r"^(?:Quorvane> )*((?:\d+ ){%d})\s*$" % WINDOW)


def read_points(path):
    pts = []
    with open(path) as f:
        for line in f:
            w = line.split()
            if len(w) >= 3:
                pts.append([float(w[0]), float(w[1]), float(w[2])])
    return np.array(pts)


STEP = {"N": (0, 1, 0), "E": (1, 0, 0), "W": (-1, 0, 0), "S": (0, -1, 0), "U": (0, 0, 1), "D": (0, 0, -1)}


def news_points(news):
    p = [(0, 0, 0)]
    for c in news[:-1]:
        s = STEP[c]
        q = p[-1]
        p.append((q[0] + s[0], q[1] + s[1], q[2] + s[2]))
    return p


def points_news(points):
    inv = {v: k for k, v in STEP.items()}
    out = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        out.append(inv[(b[0] - a[0], b[1] - a[1], b[2] - a[2])])
    return "".join(out)


# ---------------------------------------------------------------------------
# Knot determinant of a closed polygon
# ---------------------------------------------------------------------------

def integer_determinant(m):
    n = len(m)
    if n == 0:
        return 1
    m = [row[:] for row in m]
    sign, prev = 1, 1
    for k in range(n - 1):
        if m[k][k] == 0:
            for r in range(k + 1, n):
                if m[r][k] != 0:
                    m[k], m[r] = m[r], m[k]
                    sign = -sign
                    break
            else:
                return 0
        for i in range(k + 1, n):
            for j in range(k + 1, n):
                m[i][j] = (m[i][j] * m[k][k] - m[i][k] * m[k][j]) // prev
        prev = m[k][k]
    return sign * m[n - 1][n - 1]


def knot_determinant(points):
    """|Delta(-1)| of the closed polygon, from a generic projection."""
    p = np.asarray(points, dtype=float)
    a, b, c = 0.3137, 0.7219, 0.1553   # generic rotation angles
    rx = np.array([[1, 0, 0], [0, math.cos(a), -math.sin(a)], [0, math.sin(a), math.cos(a)]])
    ry = np.array([[math.cos(b), 0, math.sin(b)], [0, 1, 0], [-math.sin(b), 0, math.cos(b)]])
    rz = np.array([[math.cos(c), -math.sin(c), 0], [math.sin(c), math.cos(c), 0], [0, 0, 1]])
    p = p @ (rz @ ry @ rx).T
    n = len(p)
    A = p
    B = np.roll(p, -1, axis=0)
    D = B - A
    events = []   # (position along the knot, crossing, over)
    count = 0
    for i in range(n):
        j = np.arange(i + 2, n)
        if i == 0:
            j = j[j != n - 1]
        if len(j) == 0:
            continue
        d1 = D[i, :2]
        d2 = D[j, :2]
        den = d1[0] * d2[:, 1] - d1[1] * d2[:, 0]
        w = A[j, :2] - A[i, :2]
        ok = np.abs(den) > 1e-12
        s = np.where(ok, (w[:, 0] * d2[:, 1] - w[:, 1] * d2[:, 0]) / np.where(ok, den, 1), -1)
        t = np.where(ok, (w[:, 0] * d1[1] - w[:, 1] * d1[0]) / np.where(ok, den, 1), -1)
        hit = ok & (s > 0) & (s < 1) & (t > 0) & (t < 1)
        for k in np.nonzero(hit)[0]:
            jj = j[k]
            zi = A[i, 2] + s[k] * D[i, 2]
            zj = A[jj, 2] + t[k] * D[jj, 2]
            events.append((i + s[k], count, zi > zj))
            events.append((jj + t[k], count, zj > zi))
            count += 1
    if count == 0:
        return 1
    events.sort()
    unders = [e for e in events if not e[2]]
    m = len(unders)
    arc_of_over = {}
    under_arcs = {}
    arc = m - 1   # the arc before the first under passage is the last arc
    for e in events:
        if e[2]:
            arc_of_over[e[1]] = arc
        else:
            under_arcs[e[1]] = (arc, (arc + 1) % m)
            arc = (arc + 1) % m
    matrix = [[0] * m for _ in range(count)]
    for x in range(count):
        matrix[x][arc_of_over[x]] += 2
        before, after = under_arcs[x]
        matrix[x][before] -= 1
        matrix[x][after] -= 1
    minor = [row[:m - 1] for row in matrix[:m - 1]]
    return abs(integer_determinant(minor))


# ---------------------------------------------------------------------------
# Starting conformations
# ---------------------------------------------------------------------------

def prime_start(args, name):
    with tempfile.TemporaryDirectory() as work:
        for scale in (3, 4, 5):
            lines = ["seed %d" % seed_of("start", name, scale), "load %s" % name, "save ./orig.txt ascii",
                     "scale %d" % scale, "embed clk", "bfacf load", "bfacf jitter 0", "bfacf z 0.1",
                     "bfacf step 4000000", "bfacf news"]
            out = run_program(args, lines, work)
            news = [m.group(1) for m in map(NEWS_LINE.match, out.splitlines()) if m]
            if not news or not os.path.exists(os.path.join(work, "orig.txt")):
                continue
            want = knot_determinant(read_points(os.path.join(work, "orig.txt")))
            got = knot_determinant(news_points(news[-1]))
            if want == got:
                return {"news": news[-1], "det": got}
            print("  %s: lattice determinant %d, catalogue %d at scale %d" % (name, got, want, scale))
    raise SystemExit("no lattice conformation of %s keeps its knot type" % name)


def mirror(news):
    return news.translate(str.maketrans("EW", "WE"))


def rotate_x(v, quarter_turns):
    x, y, z = v
    for _ in range(quarter_turns % 4):
        y, z = -z, y
    return (x, y, z)


def connected_sum(news_a, news_b):
    """The two lattice knots side by side, joined across the plane between
    them by two new edges that replace one edge of each."""
    A = news_points(news_a)
    xmax = max(p[0] for p in A)
    i = next(k for k in range(len(A)) if A[k][0] == xmax and A[(k + 1) % len(A)][0] == xmax)
    P, P1 = A[i], A[(i + 1) % len(A)]
    d = tuple(P1[k] - P[k] for k in range(3))
    B = news_points(news_b)
    xmin = min(p[0] for p in B)
    j = next(k for k in range(len(B)) if B[k][0] == xmin and B[(k + 1) % len(B)][0] == xmin)
    want = tuple(-x for x in d)
    for turns in range(4):
        Br = [rotate_x(p, turns) for p in B]
        db = tuple(Br[(j + 1) % len(B)][k] - Br[j][k] for k in range(3))
        if db == want:
            break
    else:
        raise RuntimeError("no rotation matches the edges")
    target = (P1[0] + 1, P1[1], P1[2])
    shift = tuple(target[k] - Br[j][k] for k in range(3))
    Bs = [tuple(p[k] + shift[k] for k in range(3)) for p in Br]
    cycle = [A[(i + 1 + k) % len(A)] for k in range(len(A))]          # P1 ... P
    cycle += [Bs[(j + 1 + k) % len(Bs)] for k in range(len(Bs))]      # P + x ... P1 + x
    assert len(set(cycle)) == len(cycle)
    return points_news(cycle)


def starting_conformations(args, names):
    path = os.path.join(args.work, "starts.json")
    starts = json.load(open(path)) if os.path.exists(path) else {}
    primes = sorted({n for n in names if n not in COMPOSITES} |
                    {f for n in names if n in COMPOSITES for f in (COMPOSITES[n][0], COMPOSITES[n][2])})
    todo = [n for n in primes if n not in starts]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for name, start in zip(todo, pool.map(lambda n: prime_start(args, n), todo)):
            starts[name] = start
    for name in names:
        if name in COMPOSITES and name not in starts:
            fa, ma, fb, mb = COMPOSITES[name]
            a = mirror(starts[fa]["news"]) if ma else starts[fa]["news"]
            b = mirror(starts[fb]["news"]) if mb else starts[fb]["news"]
            news = connected_sum(a, b)
            det = knot_determinant(news_points(news))
            if det != starts[fa]["det"] * starts[fb]["det"]:
                raise SystemExit("%s: determinant %d of the sum is not the product" % (name, det))
            if len(news) >= 260:
                raise SystemExit("%s: NEWS string too long (%d)" % (name, len(news)))
            starts[name] = {"news": news, "det": det}
    json.dump(starts, open(path, "w"), indent=1)
    return starts


# ---------------------------------------------------------------------------
# Runs and histograms
# ---------------------------------------------------------------------------

def chain_run(args, name, news, z, moves, tag, counts=False):
    """One BFACF run at Z: the samples of the edge count, one per batch;
    with COUNTS, each sample also has the numbers of -2, 0 and +2 moves
    available in that conformation (`bfacf moves m`), as columns 1 to 3."""
    every = args.sample_every
    batches = max(WINDOW, int(moves) // every // WINDOW * WINDOW)

    def lines():
        yield "seed %d" % seed_of(tag, name, "%.9f" % z)
        yield "bfacf jitter 0"
        yield "bfacf news %s" % news
        yield "bfacf z %.12f" % z
        yield "bfacf length window %d" % WINDOW
        step = "bfacf step %d" % every + ("\nbfacf moves m" if counts else "")
        body = "\n".join([step] * WINDOW + ["bfacf length show"])
        for _ in range(batches // WINDOW):
            yield body

    with tempfile.TemporaryDirectory() as work:
        out = run_program(args, lines(), work)
    samples, available = [], []
    for line in out.splitlines():
        m = SAMPLE_LINE.match(line)
        if m:
            samples.extend(int(v) for v in m.group(1).split())
            continue
        m = MOVES_LINE.match(line) if counts else None
        if m:
            available.append([int(m.group(k)) for k in (1, 2, 3)])
    if len(samples) != batches or (counts and len(available) != batches):
        raise RuntimeError("%s at z = %f: %d samples of %d" % (name, z, len(samples), batches))
    if not counts:
        return np.array(samples, dtype=np.int32)
    return np.column_stack([np.array(samples, dtype=np.int32), np.array(available, dtype=np.int32)])


def cached_run(args, name, news, z, moves, tag, counts=False):
    key = "%s-%s-%.9f-%d-%d" % (tag, name, z, int(moves), args.sample_every)
    path = os.path.join(args.work, "runs", key + ".npy")
    if os.path.exists(path):
        return np.load(path)
    samples = chain_run(args, name, news, z, moves, tag, counts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    np.save(path + ".tmp.npy", samples)
    os.replace(path + ".tmp.npy", path)
    return samples


def block_data(samples, size):
    """Per block: the length histogram and, per length, the sums of the
    available -2, 0 and +2 move counts.  Shapes (B, S) and (B, 3, S)."""
    s = samples[int(len(samples) * BURN_IN):]
    per = len(s) // BLOCKS
    counts = np.zeros((BLOCKS, size))
    sums = np.zeros((BLOCKS, 3, size))
    for b in range(BLOCKS):
        part = s[b * per:(b + 1) * per]
        counts[b] = np.bincount(part[:, 0], minlength=size)
        for k in range(3):
            sums[b, k] = np.bincount(part[:, 0], weights=part[:, 1 + k], minlength=size)
    return counts, sums


def density(lnz, counts, sums):
    """The reweighting state: log h(n) and, per length, the mean numbers
    of available -2, 0 and +2 moves (which do not depend on z)."""
    total = counts.sum(axis=0)
    with np.errstate(invalid="ignore", divide="ignore"):
        available = sums / total[None, :]
    return wham(lnz, counts), available


def logsumexp(a, axis=None):
    m = np.max(a, axis=axis, keepdims=True)
    m = np.where(np.isfinite(m), m, 0)
    r = m + np.log(np.sum(np.exp(a - m), axis=axis, keepdims=True))
    return np.squeeze(r, axis=axis) if axis is not None else r.item()


def wham(lnz, hist):
    """lnz: (K,) log fugacities; hist: (K, S) counts.  Returns log h(n)
    (-inf where nothing was seen), h(n) ~ n p_n."""
    n = np.arange(hist.shape[1])
    N = hist.sum(axis=1).astype(float)
    total = hist.sum(axis=0).astype(float)
    seen = total > 0
    nn = n[seen]
    lt = np.log(total[seen])
    f = np.zeros(len(lnz))
    for _ in range(20000):
        denom = logsumexp(np.log(N)[:, None] + lnz[:, None] * nn[None, :] - f[:, None], axis=0)
        lh = lt - denom
        fn = logsumexp(lh[None, :] + lnz[:, None] * nn[None, :], axis=1)
        fn -= fn[0]
        if np.max(np.abs(fn - f)) < 1e-11:
            f = fn
            break
        f = fn
    out = np.full(hist.shape[1], -np.inf)
    out[seen] = lh
    return out


def mean_length(d, lnz, mode="attempts"):
    """Mean length at log z: "attempts", the average over attempted moves
    (the chain's law h(n) z^n); "accepted", the average over the moves made
    (each state weighted by its chance that an attempt succeeds, which is
    (p+ P + p- M + 2 p0 C) / n with P, M, C its available +2, -2 and 0
    moves; a corner move can be drawn from either of its two edges);
    "grand", h(n) z^n / n; "q2", h(n) n z^n."""
    lh, available = d if isinstance(d, tuple) else (d, None)
    n = np.arange(len(lh))
    seen = np.isfinite(lh) & (n > 0)
    w = lh[seen] + lnz * n[seen]
    if mode == "grand":
        w = w - np.log(n[seen])
    elif mode == "q2":
        w = w + np.log(n[seen])
    elif mode == "accepted":
        z2 = math.exp(2 * lnz)
        dd = 3 * z2 + 1
        M, C, P = available[0][seen], available[1][seen], available[2][seen]
        w = w + np.log((z2 / dd * P + M / dd + (z2 + 1) / dd * C) / n[seen])
    w = np.exp(w - np.max(w))
    return float(np.sum(w * n[seen]) / np.sum(w))


def z_for_length(d, target, mode="attempts", lo=math.log(0.02), hi=math.log(Z_CRITICAL)):
    if not (mean_length(d, lo, mode) < target < mean_length(d, hi, mode)):
        return None
    for _ in range(60):
        mid = 0.5 * (lo + hi)
        if mean_length(d, mid, mode) < target:
            lo = mid
        else:
            hi = mid
    return math.exp(0.5 * (lo + hi))


def jackknife(values):
    v = np.array(values, dtype=float)
    return float(math.sqrt((len(v) - 1) / len(v) * np.sum((v - v.mean()) ** 2)))


# ---------------------------------------------------------------------------
# One knot type
# ---------------------------------------------------------------------------

def measure_type(args, name, news, pool):
    pilot_z = PILOT_Z + ([LONG_PILOT_Z] if name in LONG_TYPES else [])
    pilots = list(pool.map(lambda z: cached_run(args, name, news, z, args.pilot_moves, "pilot"), pilot_z))
    size = max(int(s.max()) for s in pilots) + 2
    hist = np.array([np.bincount(s[int(len(s) * BURN_IN):], minlength=size) for s in pilots])
    lh = wham(np.log(pilot_z), hist)
    zs = []
    for target in production_targets(name):
        z = z_for_length(lh, target)
        if z is None and target < 100:
            z = pilot_z[0]
        elif z is None:
            # Beyond the pilots: the mean length grows like c / (zc - z).
            c = mean_length(lh, math.log(pilot_z[-1])) * (Z_CRITICAL - pilot_z[-1])
            z = Z_CRITICAL - c / target
        zs.append(round(z, 6))
    targets = production_targets(name)
    runs = list(pool.map(lambda k: cached_run(args, name, news, zs[k], args.moves * (3 if targets[k] > 200 else 1),
                                              "prod", True), range(len(zs))))
    # A run whose mean missed its target by more than a fifth gets a second
    # run at the z the production runs themselves give for that target.
    first = wham(np.log(zs), np.array([np.bincount(s[int(len(s) * BURN_IN):, 0], minlength=max(
        int(r[:, 0].max()) for r in runs) + 2) for s in runs]))
    extra = []
    for k, target in enumerate(targets):
        mean = runs[k][int(len(runs[k]) * BURN_IN):, 0].mean()
        if abs(mean - target) <= 0.2 * target:
            continue
        z = z_for_length(first, target)
        if z is None or abs(math.log(z / zs[k])) < 1e-6:
            c = mean * (Z_CRITICAL - zs[k])
            z = min(Z_CRITICAL - c / target, 0.5 * (zs[k] + Z_CRITICAL)) if target > mean else zs[k] * 0.98
        extra.append((round(z, 6), args.moves * (3 if target > 200 else 1)))
    runs += list(pool.map(lambda e: cached_run(args, name, news, e[0], e[1], "prod2", True), extra))
    zs += [e[0] for e in extra]
    size = max(int(s[:, 0].max()) for s in runs) + 2
    data = [block_data(s, size) for s in runs]
    counts = np.array([c for c, _ in data])                 # (K, B, S)
    sums = np.array([m for _, m in data]).sum(axis=0)       # (B, 3, S)
    lnz = np.log(zs)
    full = density(lnz, counts.sum(axis=1), sums.sum(axis=0))
    parts = [density(lnz, counts.sum(axis=1) - counts[:, b], sums.sum(axis=0) - sums[b]) for b in range(BLOCKS)]
    result = {"runs": [{"z": z, "mean": float(s[int(len(s) * BURN_IN):, 0].mean()),
                        "min": int(s[:, 0].min()), "max": int(s[:, 0].max())} for z, s in zip(zs, runs)],
              "cells": {}, "quoted": {}}
    for mode in ("accepted", "attempts"):
        cells = result["cells"] if mode == args.mean else result.setdefault("other_cells", {})
        for L in LENGTHS:
            if not covered(L, name):
                continue
            z = z_for_length(full, L, mode)
            jz = [z_for_length(p, L, mode) for p in parts]
            if z is None or any(v is None for v in jz):
                cells[str(L)] = None
                continue
            cells[str(L)] = {"z": z, "err": jackknife(jz)}
    for (L, qname), qz in QUOTED.items():
        if qname != name:
            continue
        lq = math.log(qz)
        entry = {"quoted": qz}
        for mode in ("accepted", "attempts", "grand", "q2"):
            entry[mode] = mean_length(full, lq, mode)
            entry[mode + "_err"] = jackknife([mean_length(p, lq, mode) for p in parts])
        result["quoted"][str(L)] = entry
    return result


# ---------------------------------------------------------------------------
# The table
# ---------------------------------------------------------------------------

def quoted_report(args, results):
    other = "attempts" if args.mean == "accepted" else "accepted"
    lines = ["Agreement with the 12 given values.  Mean length at the given z, +- one",
             "standard error, averaged over the moves made (accepted), over the moves",
             "attempted (attempts: what `bfacf length average` shows), and in the",
             "grand-canonical and BFACFq (q = 2) laws; measured z: the z of the table's",
             "convention (%s), and of the other (%s):" % (args.mean, other),
             "  cell     given z   accepted             attempts        grand   q=2    "
             "measured z (%s)    (%s)" % (args.mean, other)]
    for (L, name), qz in sorted(QUOTED.items()):
        r = results.get(name)
        if not r or not r["quoted"]:
            continue
        q = r["quoted"][str(L)]

        def zs(cell):
            return "%.6f +- %.6f" % (cell["z"], cell["err"]) if cell else "not reached"

        sig = (q["accepted"] - L) / q["accepted_err"] if q["accepted_err"] > 0 else 0
        lines.append("  %3d %-4s %.6f %6.1f +- %4.1f (%+4.1f) %6.1f +- %4.1f %6.1f %6.1f  %s  %s" % (
            L, name, qz, q["accepted"], q["accepted_err"], sig, q["attempts"], q["attempts_err"], q["grand"],
            q["q2"], zs(r["cells"].get(str(L))), zs(r.get("other_cells", {}).get(str(L)))))
    return lines


def write_table(args, results, report):
    table = [[UNKNOWN] * 94 for _ in LENGTHS]
    errors = []
    for r, L in enumerate(LENGTHS):
        for c, name in enumerate(NAMES):
            if (L, name) in QUOTED:
                table[r][c] = QUOTED[(L, name)]
            elif covered(L, name):
                cell = results[name]["cells"].get(str(L))
                if cell:
                    table[r][c] = cell["z"]
                    errors.append(cell["err"])
    missing = [(L, n) for L in LENGTHS for n in NAMES
               if covered(L, n) and (L, n) not in QUOTED and not results[n]["cells"].get(str(L))]
    out = []
    out.append("// The z-value table: for each target length (row) and knot type (column),")
    out.append("// the fugacity at which the engine's BFACF chain has that mean length")
    out.append("// (averaged over the moves %s; see scripts/make_z_values.py)." % (
        "made" if args.mean == "accepted" else "attempted"))
    out.append("// Written by scripts/make_z_values.py (its header gives the method); do")
    out.append("// not edit by hand.  108.0 means \"not known\".")
    out.append("//")
    out.append("// Runs: %d knot types; %g moves per production run, one sample every %d" % (
        len([n for n in results if results[n]["cells"]]), args.moves, args.sample_every))
    out.append("// moves, 5%% dropped as equilibration; %d pilot runs of %g moves per type." % (
        len(PILOT_Z), args.pilot_moves))
    if errors:
        e = np.array(errors)
        out.append("// Standard error of the measured z-values: median %.6f, largest %.6f" % (
            np.median(e), e.max()))
        out.append("// (%d measured cells; the errors of each row follow it)." % len(errors))
    if missing:
        out.append("// Cells the runs did not reach (left not known):")
        names = ["%s at %d" % (n, L) for L, n in missing]
        for k in range(0, len(names), 8):
            out.append("//   " + ", ".join(names[k:k + 8]))
    out.append("//")
    for line in report:
        out.append("// " + line)
    out.append("#include \"lattice/lattice.h\"")
    out.append("")
    out.append("const double z_value_table[Z_TABLE_LENGTHS][Z_TABLE_SLOTS] = {")
    for r, L in enumerate(LENGTHS):
        out.append("    // length %d" % L)
        row = table[r]
        values = ["%.6f" % v if v <= 1 else "108.0" for v in row]
        out.append("    {")
        for k in range(0, 94, 8):
            out.append("        " + ", ".join(values[k:k + 8]) + ",")
        out.append("    },")
        errs = ["%s %.6f" % (n, results[n]["cells"][str(L)]["err"]) for n in NAMES
                if covered(L, n) and (L, n) not in QUOTED and results[n]["cells"].get(str(L))]
        for k in range(0, len(errs), 6):
            out.append("    // +- " + ", ".join(errs[k:k + 6]))
    out.append("};")
    with open(args.output, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--quorvane", default=os.path.join(root, "build", "bin", "quorvane"))
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--moves", type=float, default=3e8)
    ap.add_argument("--pilot-moves", type=float, default=1.5e7)
    ap.add_argument("--sample-every", type=int, default=2000)
    ap.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "z-values-work"))
    ap.add_argument("--output", default=os.path.join(root, "src", "lattice", "z_value_table.cpp"))
    ap.add_argument("--types", default="")
    ap.add_argument("--mean", choices=("accepted", "attempts"), default="accepted")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    names = args.types.split(",") if args.types else [n for n in NAMES if n != "0_1"]
    starts = starting_conformations(args, names)
    for n in names:
        print("%-5s start %3d edges, determinant %d" % (n, len(starts[n]["news"]), starts[n]["det"]))
    sys.stdout.flush()
    results_path = os.path.join(args.work, "results.json")
    results = json.load(open(results_path)) if os.path.exists(results_path) else {}
    lock = threading.Lock()
    # Each type's runs go to one pool of JOBS program runs; types are taken
    # a few at a time so that the pool stays full.
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as runs_pool:
        def one(name):
            if name in results:
                return
            r = measure_type(args, name, starts[name]["news"], runs_pool)
            with lock:
                results[name] = r
                json.dump(results, open(results_path + ".tmp", "w"))
                os.replace(results_path + ".tmp", results_path)
                cells = [v for v in r["cells"].values() if v]
                print("%-5s runs %s  %d cells, largest error %.6f" % (
                    name, " ".join("%.6f:%.1f" % (x["z"], x["mean"]) for x in r["runs"]), len(cells),
                    max(v["err"] for v in cells) if cells else 0))
                sys.stdout.flush()

        with concurrent.futures.ThreadPoolExecutor(3) as type_pool:
            list(type_pool.map(one, names))
    report = quoted_report(args, results)
    print("\n".join(report))
    if args.types:
        return
    write_table(args, results, report)
    print("wrote %s" % args.output)


if __name__ == "__main__":
    main()
