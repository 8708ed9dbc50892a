#!/bin/bash
# Instructions per traced path segment: callgrind counts the instructions
# executed inside celtic_trace_paths (inclusive) while the benchmark traces
# the 500 x 499 grid without breaklines (998,000 segments a trace), and
# divides by the segments of all the traces it ran (the benchmark's
# iterations and its one trace before them).
set -e
bench=${1:-build/bench/quorvane_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='celtic_trace_paths(int*, int*)' \
    "$bench" --benchmark_filter='BM_celtic_trace_one_strand' --benchmark_format=csv >"$out/csv" 2>"$out/log"
ir=$(callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null |
    awk '/celtic_trace_paths\(int\*, int\*\)/ { gsub(",", "", $1); print $1; exit }')
iterations=$(awk -F, '/BM_celtic_trace_one_strand/ { print $2 }' "$out/csv")
traces=$((iterations + 1))
echo "instructions in celtic_trace_paths: $ir for $traces traces: $((ir / (traces * 998000))) per segment"
