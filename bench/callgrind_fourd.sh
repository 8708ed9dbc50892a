#!/bin/bash
# Instructions per record of reproject_spun_surface: callgrind counts the
# instructions executed inside it (inclusive) during exactly ten
# reprojections of the 30,000-record surface and divides by the records
# (the target is at most 500 a record).
set -e
bench=${1:-build/bench/quorvane_bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='reproject_spun_surface()' \
    "$bench" --benchmark_filter='BM_reproject_spun_surface_ten' >/dev/null 2>"$out/log"
callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null |
    awk '/reproject_spun_surface\(\)/ { gsub(",", "", $1); print $1; exit }' >"$out/ir"
ir=$(cat "$out/ir")
records=$((10 * 30000))
echo "instructions in reproject_spun_surface: $ir for $records records: $((ir / records)) per record"
