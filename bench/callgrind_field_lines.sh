#!/bin/bash
# Instructions per segment-law term of the magnetic field-line tracer:
# callgrind counts the instructions executed inside draw_field_lines
# (inclusive) over the benchmark's three drawings and divides by three
# times the terms of a drawing (9 lines x 2 halves x 433 vertices x 200
# edges).  The count includes the vertex calls and the line bookkeeping,
# so it bounds the term from above.
set -e
bench=${1:-build/bench/quorvane_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='draw_field_lines*' \
    "$bench" --benchmark_filter='BM_field_lines_magnetic_grid_three' >/dev/null 2>"$out/log"
ir=$(callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null |
    awk '/draw_field_lines/ { gsub(",", "", $1); print $1; exit }')
terms=$((3 * 9 * 2 * 433 * 200))
echo "instructions in draw_field_lines: $ir for $terms segment-law terms: $((ir / terms)) per term"
[ $((ir / terms)) -le 120 ]
