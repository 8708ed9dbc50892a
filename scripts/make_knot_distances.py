#!/usr/bin/env python3
"""Writes the knot-distance files "tDistvalues3.dat" and its gzip form
"tDistvalues3.dat.gz" into a folder.

The file is the 1504 x 1504 bit matrix of QV-cons-KnotDistance: bit
(i * 1504 + j), least significant bit of each byte first, is set when the
knots in slots i and j of the program's rational-knot table are at
distance 1 (one crossing change turns one into the other).  282752 bytes;
the gzip form has no file name and the time stamp 0, so that the same
matrix gives the same bytes.

Method:
  1. The slot order is the program's own: a small dumper, compiled here
     against the build tree's knot-distance library, prints the table that
     QV-cons-KnotDistance sets up at start-up (slot, p, q).
  2. For every pair of slots i < j that both hold a rational knot, our
     tangle solver QV-cons-Nexalon is asked in single-crossing-change mode
     (flag 4) whether a tangle U exists with N(U + 1/1) = N(p_i/q_i) and
     N(U + 1/-1) = N(p_j/q_j).  The solver checks every solution it
     reports by closing the tangle (exit status 0), so a set bit is proven.
  3. Distance is symmetric, so each pair is asked once and a found pair
     sets both (i, j) and (j, i).  (Asking both ways for all 4950 pairs of
     100 slots, the first 60 and 40 drawn at random, gave the same answer
     every time.)  The diagonal, empty slots and the slots of non-rational
     knots stay 0.

A pair the solver cannot settle (it finds no tangle, fails or runs longer
than the time limit) stays 0: the matrix is a lower bound of the distance-1
relation, exact wherever the solver's families of solutions are complete.
The summary at the end counts the pairs set and the runs that failed.

    scripts/make_knot_distances.py BUILD_DIR OUT_DIR [-j JOBS]

BUILD_DIR is a configured and built build tree (QV-cons-Nexalon and the
knot-distance library).  The shipped files took 34 CPU-minutes (17 minutes
with 6 jobs on a shared machine): 1408 knots, 10596 pairs at distance 1, no
failed run.
"""
import argparse
import concurrent.futures
import glob
import gzip
import os
import subprocess
import sys
import tempfile

SLOTS = 1504
NON_RATIONAL_Q = -3
NEXALON_HANDSHAKE = 102500 + 6
SINGLE_CHANGE = 4
TIME_LIMIT = 20.0

DUMPER = r"""
#include <cstdio>
#include "constructors/knot_distance/rational_table.h"
int main()
{
    knot_distance::setup_rational_table();
    for (int k = 0; k < knot_distance::TABLE_SLOTS; ++k)
        printf("%d %d %d\n", k, knot_distance::rational_table[k].p, knot_distance::rational_table[k].q);
    return 0;
}
"""


def slot_table(source, build):
    with tempfile.TemporaryDirectory() as tmp:
        cpp = os.path.join(tmp, "dump.cpp")
        exe = os.path.join(tmp, "dump")
        with open(cpp, "w") as f:
            f.write(DUMPER)
        libs = [os.path.join(build, "src/constructors/libqv_cons_knot_distance.a"),
                os.path.join(build, "src/constructors/libqv_constructor_protocol.a")]
        subprocess.run(["g++", "-std=c++20", "-O1", "-I", os.path.join(source, "src"), cpp, *libs, "-lz", "-o", exe],
                       check=True)
        out = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    table = []
    for line in out.split("\n"):
        if line:
            k, p, q = map(int, line.split())
            assert k == len(table)
            table.append((p, q))
    assert len(table) == SLOTS
    return table


def usable(slot):
    p, q = slot
    return not (p == 0 and q == 0) and q != NON_RATIONAL_Q


NEXALON = None
WORK = None


def init_worker(nexalon, work):
    global NEXALON, WORK
    NEXALON = nexalon
    WORK = work


def one_change(a, b, z, v):
    """0: a crossing change found, 1: none found, 2: the run failed."""
    words = [NEXALON, os.path.join(WORK, "pair"), "1", str(NEXALON_HANDSHAKE), str(a), str(b), str(z), str(v),
             "1", "1", "1", "-1", "0", "0", "0", str(SINGLE_CHANGE)]
    try:
        r = subprocess.run(words, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIME_LIMIT,
                           cwd=WORK, close_fds=False)
    except subprocess.TimeoutExpired:
        return 2
    if r.returncode == 0:
        return 0
    return 1 if r.returncode == 1022 % 256 else 2


def row(task):
    """The slots j > i at distance 1 from slot i, and the number of failed runs."""
    i, pi, qi, rest = task
    hits, failed = [], 0
    for j, pj, qj in rest:
        r = one_change(pi, qi, pj, qj)
        if r == 0:
            hits.append(j)
        elif r == 2:
            failed += 1
    return i, hits, failed


def main():
    ap = argparse.ArgumentParser(description="Writes tDistvalues3.dat and tDistvalues3.dat.gz")
    ap.add_argument("build")
    ap.add_argument("out")
    ap.add_argument("-j", "--jobs", type=int, default=6)
    args = ap.parse_args()
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(args.build)
    found = glob.glob(os.path.join(build, "share/quorvane/resource/*/QV-cons-Nexalon"))
    if not found:
        sys.exit("no QV-cons-Nexalon under %s" % build)
    table = slot_table(source, build)
    knots = [k for k in range(SLOTS) if usable(table[k])]
    tasks = []
    for n, i in enumerate(knots):
        rest = [(j, table[j][0], table[j][1]) for j in knots[n + 1:]]
        if rest:
            tasks.append((i, table[i][0], table[i][1], rest))
    matrix = bytearray(SLOTS * SLOTS // 8)

    def put(i, j):
        for k in (i * SLOTS + j, j * SLOTS + i):
            matrix[k // 8] |= 1 << (k % 8)

    pairs = failed = done = 0
    with tempfile.TemporaryDirectory() as work:
        with concurrent.futures.ProcessPoolExecutor(args.jobs, initializer=init_worker,
                                                    initargs=(found[0], work)) as pool:
            for i, hits, fail in pool.map(row, tasks, chunksize=1):
                for j in hits:
                    put(i, j)
                pairs += len(hits)
                failed += fail
                done += 1
                if done % 50 == 0:
                    print("%d of %d rows, %d pairs so far" % (done, len(tasks), pairs), file=sys.stderr)
    path = os.path.join(args.out, "tDistvalues3.dat")
    with open(path + ".tmp", "wb") as f:
        f.write(matrix)
    os.replace(path + ".tmp", path)
    with open(path + ".gz.tmp", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as f:
            f.write(matrix)
    os.replace(path + ".gz.tmp", path + ".gz")
    print("%d knots, %d pairs at distance 1, %d runs failed" % (len(knots), pairs, failed))


if __name__ == "__main__":
    main()
