#!/bin/bash
# Instructions per attempted BFACF move: callgrind counts the instructions
# executed inside bfacf_move (inclusive) during one batch of 10^6 attempts
# and divides by the number of calls.
set -e
bench=${1:-build/bench/quorvane_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='bfacf_move(LatticeKnot*)' \
    "$bench" --benchmark_filter='BM_bfacf_batch' >/dev/null 2>"$out/log"
callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null | awk '/bfacf_move\(LatticeKnot\*\)/ { gsub(",", "", $1); print $1; exit }' >"$out/ir"
ir=$(cat "$out/ir")
calls=1000000
echo "instructions in bfacf_move: $ir for $calls attempts: $((ir / calls)) per attempt"
