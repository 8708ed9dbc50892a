#!/bin/bash
# Instructions of saving a native file of 100,000 beads (LOCF): the program
# makes a (5, 13) torus knot of 100,000 beads and saves it once, and
# callgrind counts the instructions inside write_knot_file (inclusive),
# divided by the calls it measured.  The saved file must load back with all
# its beads.  Target: at most 10 million instructions a save (the writer
# that gave each coordinate to the stream on its own took 176.8 million).
#   bench/callgrind_native_save.sh build/bin/quorvane resources
set -e
program=$(realpath "${1:-build/bin/quorvane}")
resources=$(realpath "${2:-resources}")
here=$(dirname "$(realpath "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"
export QUORVANE_HOME=$resources HOME=$out
printf 'allocate 200000\ntorus 5 13 100000\nsave t.k\n' |
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='write_knot_file(char const*)' \
        "$program" -nographics >"$out/said" 2>"$out/log"
[ -s t.k ] || { echo "the program wrote no file:"; cat "$out/said"; exit 1; }
printf 'load t.k\necho loaded \\cnb beads\n' | "$program" -nographics >"$out/loaded"
grep -q "loaded 100000 beads" "$out/loaded" || { echo "the file did not load 100000 beads:"; cat "$out/loaded"; exit 1; }
read -r calls ir < <(bash "$here/callgrind_calls.sh" "$out/cg.out" 'write_knot_file(char const*)')
[ "$calls" -gt 0 ] || { echo "no call of write_knot_file measured"; exit 1; }
echo "instructions in write_knot_file: $ir for $calls saves of $(stat -c %s t.k) bytes: $((ir / calls)) per save"
