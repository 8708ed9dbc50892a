#!/bin/bash
# Instructions per attempted BFACF move: callgrind counts inside the batch
# of 10^6 attempts of BM_bfacf_batch only (bfacf_run_moves, not the set-up
# that grows the knot to 68 edges with the same selector), takes the
# instructions of bfacf_move there (inclusive) and divides by the calls of
# it that it measured.  Target: at most 120 per attempt.
set -e
bench=${1:-build/bench/quorvane_bench}
here=$(dirname "$(realpath "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='bfacf_run_moves(LatticeKnot*, long long)' \
    "$bench" --benchmark_filter='BM_bfacf_batch' >/dev/null 2>"$out/log"
read -r calls ir < <(bash "$here/callgrind_calls.sh" "$out/cg.out" 'bfacf_move(LatticeKnot*)')
[ "$calls" -eq 1000000 ] || { echo "measured $calls calls of bfacf_move, not the batch's 1000000"; exit 1; }
echo "instructions in bfacf_move: $ir for $calls attempts: $(awk -v i="$ir" -v c="$calls" 'BEGIN { printf "%.1f", i / c }') per attempt"
