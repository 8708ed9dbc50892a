#!/bin/bash
# Instructions per pair of the proximity map's edges mode on 1,500 beads:
# callgrind counts the instructions executed inside map_compute (inclusive)
# over the benchmark's iterations and divides by the iterations times the
# 1,124,250 pairs of the upper triangle.
set -e
bench=${1:-build/bench/quorvane_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='map_compute()' \
    "$bench" --benchmark_filter='BM_map_compute_edges_1500' --benchmark_min_time=0.01 >"$out/bench" 2>"$out/log"
iterations=$(awk '/^BM_map_compute_edges_1500/ { print $(NF - 1) }' "$out/bench")
ir=$(callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null | awk '/map_compute\(\)/ { gsub(",", "", $1); print $1; exit }')
pairs=$((iterations * 1500 * 1499 / 2))
echo "instructions in map_compute: $ir over $iterations runs of 1124250 pairs: $((ir / pairs)) per pair"
[ $((ir / pairs)) -le 200 ]
