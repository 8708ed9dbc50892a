#!/bin/bash
# Instructions per edge of the recombination site finder: callgrind counts
# the instructions executed inside find_recombination_sites (inclusive)
# over the benchmark's eleven searches (one before its ten) of its 10,000-edge knot and divides by
# ten times the edges.
set -e
bench=${1:-build/bench/quorvane_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='find_recombination_sites*' \
    "$bench" --benchmark_filter='BM_find_recombination_sites_ten_runs' >/dev/null 2>"$out/log"
# Only the finder is collected, so the program's total is the finder's.
ir=$(callgrind_annotate "$out/cg.out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
calls=11
edges=10000
echo "instructions in find_recombination_sites: $ir in $calls searches of $edges edges: $((ir / (calls * edges))) per edge"
