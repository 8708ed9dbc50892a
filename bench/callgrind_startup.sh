#!/bin/bash
# Instructions of a start-up without graphics: callgrind counts every
# instruction of `echo | quorvane -nographics` (the dynamic loader, the
# start-up, the empty input and the exit); also the shared libraries the
# program maps at start.  Target: at most 4,200,000 instructions, and no
# sound, image or video library among the libraries.
#   bench/callgrind_startup.sh build/bin/quorvane resources
set -e
program=$(realpath "${1:-build/bin/quorvane}")
resources=$(realpath "${2:-resources}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$out"
echo | QUORVANE_HOME=$resources HOME=$out valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" \
    "$program" -nographics >/dev/null 2>"$out/log"
ir=$(awk '/^totals:/ { print $2 }' "$out/cg.out")
[ -n "$ir" ] || { echo "callgrind gave no count:"; cat "$out/log"; exit 1; }
libraries=$(ldd "$program" | wc -l)
echo "start-up without graphics: $ir instructions (target at most 4200000), $libraries shared libraries"
