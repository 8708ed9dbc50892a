#!/bin/bash
# Instructions per walker step and segment of the aggregate growth around
# 2,000 segments: callgrind counts the instructions executed inside
# dla_sweeps (inclusive) over the benchmark's calls and divides by the calls
# times the 100 walkers times the 2,000 segments.
set -e
bench=${1:-build/bench/quorvane_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='dla_sweeps(int)' \
    "$bench" --benchmark_filter='BM_dla_sweep_2000_segments' --benchmark_min_time=0.01 >"$out/bench" 2>"$out/log"
ir=$(callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null | awk '/dla_sweeps\(int\)/ { gsub(",", "", $1); print $1; exit }')
# The calls: the "(Nx)" of the caller lines ("<") above dla_sweeps' own line.
calls=$(callgrind_annotate --inclusive=yes --tree=caller "$out/cg.out" 2>/dev/null |
    awk '/^ *[0-9,]+ .*< / { if (match($0, /\([0-9]+x\)/)) pending += substr($0, RSTART + 1, RLENGTH - 3); next }
         /\* .*dla_sweeps\(int\)/ { calls += pending }
         { pending = 0 } END { print calls + 0 }')
[ "$calls" -gt 0 ] || calls=1
pairs=$((calls * 100 * 2000))
echo "instructions in dla_sweeps: $ir over $calls calls of 200000 walker steps and segments: $((ir / pairs)) per step and segment"
[ $((ir / pairs)) -le 20 ]
