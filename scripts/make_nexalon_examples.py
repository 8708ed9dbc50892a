#!/usr/bin/env python3
"""Writes the example knot files of the Nexalon-X examples page into a folder.

The page's 63 buttons load "rpath%s.k", "neigh%s.k" and "spath%s.k".  Each
file is a knot-graph scene of QV-cons-KnotDistance, made and saved by the
program itself, as a user makes it:

  rpathNNN        `tsolver 3drpath NNN 5`: the reaction-path graph of the
                  first NNN knots of the rational-knot table, 5 beads an edge
  neighAAA-BB     `tsolver 3drpath neighbours AAA BB`: the neighbourhood of
                  knot AAA of the table among the slots below AAA + BB
  spathP-Q_Z-V_.. `tsolver 3drpath shortest P Q Z V`: every shortest path
                  of crossing changes between N(P/Q) and N(Z/V); the names
                  that are letters (and 2tref, D8) are pairs chosen here,
                  listed in SHORTEST below

Method: for each file, `quorvane -nographics` (the build tree's, with the
shipped knot-distance file) runs the launch line in the 3-D graph style
(`guipref Nexalon 3drpath 2`; a shortest-path graph of more than 126
knots, which the constructor will not relax, in the flat layered style,
`guipref Nexalon 3drpath 1`), relaxes the scene (`ago until 20000 12`, the
reply's own relaxation for shortest paths) and then runs the scene's "fix
positions" line (glue the ends of each knot together, align, centre, save),
which the program keeps as a function key and so runs only with graphics:
this script takes it from the constructor's reply to the same launch,
replacing the scene's scratch file by the example's name.  The relaxation
starts from random jitter, so two runs give different (equally valid)
embeddings of the same graph.

    scripts/make_nexalon_examples.py BUILD_DIR OUT_DIR [-j JOBS]
"""
import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

KNOT_DISTANCE_HANDSHAKE = 102300 + 23
FLAG_COMPRESSED, FLAG_SCENE, FLAG_NEIGHBOURS, FLAG_SHORTEST, FLAG_FLAT = 4, 8, 16, 32, 128

RPATH = ["011", "022", "033", "044", "055", "066", "077", "088", "099", "126"]
NEIGH = ["000-07", "000-11", "000-20", "000-30", "000-70", "001-10", "001-25", "001-50", "002-10", "002-25",
         "002-50", "003-10", "003-25", "003-50", "004-25", "004-50", "005-25", "006-20", "007-20", "007-99",
         "008-99", "009-89", "010-77", "016-333", "020-200", "020-99", "056-251", "082-43", "096-268", "102-10"]
# The shortest-path examples: name, A/B and Z/V.
SHORTEST = [
    ("1-1_3-1_D2", (1, 1, 3, 1)), ("1-1_3-2_D2", (1, 1, 3, 2)), ("1-1_5-3_D2", (1, 1, 5, 3)),
    ("1-1_7-1_D3", (1, 1, 7, 1)), ("1-1_7-6_D3", (1, 1, 7, 6)), ("13-1_13-12_D12", (13, 1, 13, 12)),
    ("2tref_D3", (3, 1, 3, 2)), ("3-1_5-1_D1+2", (3, 1, 5, 1)), ("5-1_5-4_D4", (5, 1, 5, 4)),
    ("5-3_13-8_D2", (5, 3, 13, 8)), ("5-4_3-1_D3", (5, 4, 3, 1)), ("9-1_9-8_D8", (9, 1, 9, 8)),
    ("A", (1, 1, 9, 1)), ("B", (1, 1, 11, 1)), ("C", (3, 1, 9, 1)), ("D8", (5, 1, 13, 12)), ("E", (5, 1, 7, 6)),
    ("F", (7, 1, 7, 6)), ("J", (3, 1, 13, 1)), ("M", (5, 3, 9, 1)), ("N", (7, 5, 7, 4)), ("P", (9, 7, 9, 5)),
    ("Q", (11, 4, 11, 7)),
]
RELAX = "ago until 20000 12"


def examples():
    for n in RPATH:
        yield "rpath" + n, "tsolver 3drpath %d 5" % int(n), [int(n), 5], 0, []
    for n in NEIGH:
        a, b = n.split("-")
        yield "neigh" + n, "tsolver 3drpath neighbours %d %d" % (int(a), int(b)), [int(a), int(b)], \
            FLAG_NEIGHBOURS, []
    for n, (a, b, z, v) in SHORTEST:
        yield "spath" + n, "tsolver 3drpath shortest %d %d %d %d" % (a, b, z, v), [a, b], FLAG_SHORTEST, \
            [z, v, 0]


def fix_positions_line(program, distance_file, folder, numbers, flags, extra):
    """The scene's "func 1" line, from the constructor's reply to the launch."""
    words = [program, os.path.join(folder, "base"), "1", str(KNOT_DISTANCE_HANDSHAKE), str(numbers[0]),
             str(numbers[1]), distance_file, folder, str(FLAG_SCENE | FLAG_COMPRESSED | flags)] + \
        [str(x) for x in extra]
    r = subprocess.run(words, capture_output=True, text=True, cwd=folder)
    if "Graph is excessively large" in r.stdout:
        return None
    for line in r.stdout.split("\n"):
        m = re.fullmatch(r'func 1 "(.*)"', line)
        if m:
            return m.group(1)
    raise RuntimeError("no fix-positions line in the reply to %s:\n%s%s" % (words, r.stdout[-2000:], r.stderr))


def make(task):
    name, launch, numbers, flags, extra, quorvane, program, distance_file, out = task
    with tempfile.TemporaryDirectory() as work:
        style = 2
        fix = fix_positions_line(program, distance_file, work, numbers, flags, extra)
        if fix is None and flags & FLAG_SHORTEST:
            style = 1
            fix = fix_positions_line(program, distance_file, work, numbers, flags | FLAG_FLAT, extra)
        if fix is None:
            raise RuntimeError("%s: the graph is too large" % name)
        fix, count = re.subn(r"save &__3drpTemp\d\d\.k", "save %s.k" % name, fix)
        if count != 1:
            raise RuntimeError("%s: no save in %s" % (name, fix))
        lines = ["guipref Nexalon 3drpath %d" % style, launch]
        if not flags & FLAG_SHORTEST:
            lines.append(RELAX)
        lines += fix.split(";") + ["exit"]
        env = dict(os.environ, HOME=work)
        env.pop("QUORVANE_HOME", None)
        r = subprocess.run([quorvane, "-nographics"], input="\n".join(lines) + "\n", capture_output=True,
                           text=True, cwd=work, env=env, timeout=600)
        made = os.path.join(work, name + ".k")
        if r.returncode != 0 or not os.path.exists(made):
            raise RuntimeError("%s: no file (status %d)\n%s%s" % (name, r.returncode, r.stdout[-3000:], r.stderr))
        shutil.copyfile(made, os.path.join(out, name + ".k"))
    return name + (" (flat)" if style == 1 else "")


def main():
    ap = argparse.ArgumentParser(description="Writes the Nexalon-X example knot files")
    ap.add_argument("build")
    ap.add_argument("out")
    ap.add_argument("-j", "--jobs", type=int, default=6)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out)
    quorvane = os.path.join(build, "bin/quorvane")
    found = glob.glob(os.path.join(build, "share/quorvane/resource/*/QV-cons-KnotDistance"))
    distance_file = os.path.join(build, "share/quorvane/basic/tDistvalues3.dat.gz")
    if not found or not os.path.exists(quorvane) or not os.path.exists(distance_file):
        sys.exit("%s has no quorvane, QV-cons-KnotDistance or basic/tDistvalues3.dat.gz" % build)
    tasks = [(name, launch, numbers, flags, extra, quorvane, found[0], distance_file, out)
             for name, launch, numbers, flags, extra in examples()]
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        for name in pool.map(make, tasks):
            print(name, file=sys.stderr)


if __name__ == "__main__":
    main()
