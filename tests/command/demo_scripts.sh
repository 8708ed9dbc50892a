#!/bin/bash
# The demonstration and benchmark scripts build what their labels say,
# checked without graphics by the link they leave: two torus knots apart,
# a relaxation that smooths the tube instead of swelling or spiking it, a
# knotted lattice walk, the Celtic knot in the link, DNA loops framed, and
# the 3-D drawing back after the 4-D spin.
set -u
program=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export HOME=$work QUORVANE_HOME=$resources
failed=0
fail() { echo "FAILED: $*"; failed=1; }
run() { printf '%s\n' "$@" | "$program" -nographics 2>&1; }

# Per component of a saved native text file: bead count and the x, y and
# z ranges, "N X0 X1 Y0 Y1 Z0 Z1".
extents() {
  python3 - "$1" <<'PY'
import sys
comps, cur = [], []
for line in open(sys.argv[1]):
    try:
        v = [float(t) for t in line.split()]
    except ValueError:
        v = None
    if v is not None and len(v) == 3:
        cur.append(v)
    elif cur:
        comps.append(cur)
        cur = []
if cur:
    comps.append(cur)
for c in comps:
    print(len(c), *('%.3f %.3f' % (min(b[i] for b in c), max(b[i] for b in c)) for i in range(3)))
PY
}
# The largest edge ratio ("max/min = R") and the total of every
# component in the output of `length'.
edge_ratio() { sed -n 's/.*max\/min = \([0-9.]*\).*/\1/p' "$1" | sort -g | tail -1; }
total_length() { sed -n 's/^#0: .* tot \([0-9.]*\) .*/\1/p' "$1" | tail -1; }
acn_of() { sed -n 's/.*Average xing # = \([0-9.]*\).*/\1/p' "$1" | sed -n "${2}p"; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
complaints() { grep ' \*\*\* \|can.t open file' "$1"; }

# Two torus knots, (2, 5) and (3, 4): two components of 80 beads whose
# extents along x do not meet, unlinked.
run "<demo-torus.qvs" "save torus.txt" "lnknumber" > torus.out
complaints torus.out && fail "the torus demonstration complains"
extents torus.txt > torus.ext
[ "$(wc -l < torus.ext)" = 2 ] || fail "the torus demonstration leaves $(wc -l < torus.ext) components"
read -r _ _ right0 _ < <(sed -n 1p torus.ext)
read -r _ left1 _ < <(sed -n 2p torus.ext)
above "$left1" "$right0" || fail "the two torus knots overlap: $(cat torus.ext)"
grep -q 'total linking numbers are 0 (signed) and 0 (unsigned)' torus.out || fail "the torus knots are linked"

# Relaxations: the crumpled 7.4 ends with an average crossing number
# below 1.3 times that of the stored knot (a crumpled swelling one doubles
# it; the random crumpling leaves from 0.4 to 1.15 times), and evenly
# spaced beads; 8.19 keeps its crossing number; the 2000-bead torus
# knot keeps its length and its even spacing (no spikes).
run "load 7.4" "acn" "<demo-relax.qvs" "acn" "length" > relax.out
complaints relax.out && fail "the relaxation demonstration complains"
above "$(awk -v a="$(acn_of relax.out 1)" 'BEGIN { print a * 1.3 }')" "$(acn_of relax.out 2)" ||
  fail "7.4 is still crumpled after the relaxation: ACN $(acn_of relax.out 2), stored $(acn_of relax.out 1)"
above 1.2 "$(edge_ratio relax.out)" || fail "7.4's edges after the relaxation differ by $(edge_ratio relax.out)"
run "load 8.19" "acn" "<bench-relax.qvs" "acn" > bench.out
above "$(awk -v a="$(acn_of bench.out 1)" 'BEGIN { print a * 1.1 }')" "$(acn_of bench.out 2)" ||
  fail "8.19 crumples in the benchmark: ACN $(acn_of bench.out 2), stored $(acn_of bench.out 1)"
run "torus 3 7 2000" "length" "<bench-relax-big.qvs" "length" > big.out
complaints big.out && fail "the 2000-bead benchmark complains"
above 2 "$(edge_ratio big.out)" || fail "the 2000-bead torus knot grows spikes: edge max/min $(edge_ratio big.out)"
before=$(sed -n 's/^#0: .* tot \([0-9.]*\) .*/\1/p' big.out | head -1)
above "$(awk -v a="$before" 'BEGIN { print a * 1.05 }')" "$(total_length big.out)" ||
  fail "the 2000-bead torus knot swells from length $before to $(total_length big.out)"

# After the 4-D spin each other demonstration draws smooth tubes without
# the spin plane; the lattice walk keeps at least the 24 edges of a
# lattice trefoil, the Celtic knot is in the link and the DNA loops are
# centred within the extent they were scaled to.
for demo in lattice celtic dna export; do
  info=nop
  [ "$demo" = lattice ] && info="bfacf info"
  run "<demo-4d.qvs" "special +spin" "<demo-$demo.qvs" "mode ?" "special ?" "$info" "save $demo.txt" > "$demo.out"
  complaints "$demo.out" && fail "the $demo demonstration complains after the 4-D one"
  if [ "$demo" = lattice ]; then
    grep -q 'mode cB$' "$demo.out" || fail "the lattice walk is not drawn as lattice edges: $(grep 'mode [a-zA-Z]*$' "$demo.out")"
    edges=$(sed -n 's/^comp #0: \([0-9]*\) edges.*/\1/p' "$demo.out" | tail -1)
    [ "${edges:-0}" -ge 24 ] || fail "the lattice walk has ${edges:-no} edges"
  else
    grep -q 'mode s$' "$demo.out" || fail "the $demo demonstration leaves the drawing $(grep 'mode [a-zA-Z]*$' "$demo.out")"
  fi
  grep -q 'Special mode is 0$' "$demo.out" || fail "the spin plane stays after the $demo demonstration"
  [ -s "$demo.txt" ] || { fail "the $demo demonstration leaves no link"; continue; }
  if [ "$demo" = dna ]; then
    extents dna.txt | awk '{ for (i = 2; i <= 7; ++i) if ($i > 8.001 || $i < -8.001) bad = 1 } END { exit bad }' ||
      fail "the DNA loops are not framed: $(extents dna.txt)"
  fi
done
# The 3 x 3 grid traces three strands.
[ "$(extents celtic.txt | wc -l)" = 3 ] || fail "the link holds no Celtic knot: $(extents celtic.txt)"
grep -q "spin'" "$resources/demos/demo-4d.qvs" && fail "the 4-D demonstration still tells the user to run \`spin'"

[ "$failed" = 0 ] && echo passed
exit $failed
