#!/bin/bash
# Instructions per record of reproject_spun_surface: callgrind counts the
# instructions executed inside it (inclusive) while
# BM_reproject_spun_surface_ten reprojects the 30,000-record surface ten
# times, and divides by the records of the calls it measured (the bench
# refuses a surface of another size, and then no call is measured).  The
# target is at most 500 a record.
set -e
bench=${1:-build/bench/quorvane_bench}
here=$(dirname "$(realpath "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='reproject_spun_surface()' \
    "$bench" --benchmark_filter='BM_reproject_spun_surface_ten' >"$out/said" 2>"$out/log"
read -r calls ir < <(bash "$here/callgrind_calls.sh" "$out/cg.out" 'reproject_spun_surface()')
[ "$calls" -gt 0 ] || { echo "no reprojection measured:"; grep -i error "$out/said"; exit 1; }
records=$((calls * 30000))
echo "instructions in reproject_spun_surface: $ir for $calls reprojections of 30000 records: $((ir / records)) per record"
