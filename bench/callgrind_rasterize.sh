#!/bin/bash
# Instructions per site-plane test of the lattice rasterising: callgrind
# counts the instructions executed inside rasterize_eobj_into_lattice
# (inclusive) over ten runs on the benchmark's cube and divides by ten
# times the sites of the cube's lattice box (45^3) times its six planes.
# Sites outside a plane stop at it, so this is an upper bound.
set -e
bench=${1:-build/bench/quorvane_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='rasterize_eobj_into_lattice*' \
    "$bench" --benchmark_filter='BM_eobj_rasterize_cube_ten_runs' >/dev/null 2>"$out/log"
ir=$(callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null |
    awk '/rasterize_eobj_into_lattice/ { gsub(",", "", $1); print $1; exit }')
tests=$((10 * 45 * 45 * 45 * 6))
echo "instructions in rasterize_eobj_into_lattice: $ir for $tests site-plane tests: $((ir / tests)) per test"
