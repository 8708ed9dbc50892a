#!/bin/bash
# Instructions per trial of the DNA looping search: callgrind counts the
# instructions executed inside ldna_trial (inclusive) while BM_ldna_trial
# runs, and divides by the calls of ldna_trial it measured (the library
# runs the benchmark more than once to choose its iterations, each run with
# its one trial before them).  It also counts the
# instructions spent in malloc inside the trials: the target is none past
# those of the first trial, which sizes the scratch arrays.  MIN_TIME
# (seconds, 0.01 by default) sets how long the benchmark runs; the malloc
# count must not grow with it.
set -e
bench=${1:-build/bench/quorvane_bench}
here=$(dirname "$(realpath "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='ldna_trial()' \
    "$bench" --benchmark_filter='BM_ldna_trial' --benchmark_min_time=${MIN_TIME:-0.01} --benchmark_format=csv \
    >"$out/csv" 2>"$out/log"
read -r trials ir < <(bash "$here/callgrind_calls.sh" "$out/cg.out" 'ldna_trial()')
[ "$trials" -gt 0 ] || { echo "no trial measured"; cat "$out/log"; exit 1; }
mallocs=$(callgrind_annotate --inclusive=yes --threshold=100 "$out/cg.out" 2>/dev/null |
    awk '/malloc\.c:malloc / { gsub(",", "", $1); n += $1 } END { print n + 0 }')
echo "instructions in ldna_trial: $ir for $trials trials: $((ir / trials)) per trial"
# The first trial sizes the scratch arrays (two vector growths); a count
# that grows with the trials is an allocation per trial.
echo "instructions in malloc inside the trials: $mallocs (those of the first trial's two growths: about 450)"
