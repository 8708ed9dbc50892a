#!/bin/bash
# Instructions of loading a native file of 100,000 beads (LOCF): the
# program writes the file (a (5, 13) torus knot), then callgrind counts the
# instructions inside load_knot_file (inclusive) in a run that loads it
# once, and divides by the calls it measured.  The storage is allocated for
# 200,000 beads first, so that a program whose loads do not grow it can be
# measured the same way.  The run must load all 100,000 beads.  Target: at
# least 3 times fewer instructions than the 186 million of the reader that
# took the file four bytes at a time.
#   bench/callgrind_native_load.sh build/bin/quorvane resources
set -e
program=$(realpath "${1:-build/bin/quorvane}")
resources=$(realpath "${2:-resources}")
here=$(dirname "$(realpath "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"
export QUORVANE_HOME=$resources HOME=$out
printf 'allocate 200000\ntorus 5 13 100000\nsave t.k\n' | "$program" -nographics >/dev/null
[ -s t.k ] || { echo "the program wrote no file"; exit 1; }
printf 'allocate 200000\nload t.k\necho loaded \\cnb beads\n' |
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='load_knot_file(char const*, int)' \
        "$program" -nographics >"$out/said" 2>"$out/log"
grep -q "loaded 100000 beads" "$out/said" || { echo "the load did not give 100000 beads:"; cat "$out/said"; exit 1; }
read -r calls ir < <(bash "$here/callgrind_calls.sh" "$out/cg.out" 'load_knot_file(char const*, int)')
[ "$calls" -gt 0 ] || { echo "no call of load_knot_file measured"; exit 1; }
echo "instructions in load_knot_file: $ir for $calls loads of $(stat -c %s t.k) bytes: $((ir / calls)) per load"
