#!/bin/bash
# A link larger than a new session's storage, saved in one run, loads in a
# new run: the load grows the storage to the beads the file holds.  In
# every bead encoding the bead and component counts come back; the exact
# encodings (floats, doubles, integers) saved again in the new run give the
# same bytes, identity clusters of beads past the start-up capacity
# included.
set -u
program=$1
resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -x "$program" ] || { echo "no program $program"; exit 2; }
cd "$work" || exit 2
export QUORVANE_HOME=$resources HOME=$work
unset QUORVANE_PATH XDG_DATA_HOME
failed=0
fail() { echo "FAIL: $*"; failed=1; }
run() { printf '%s\n' "$@" | "$program" -nographics; }

# BEADS FORMAT GLUE | what the new run must say
while IFS='|' read -r beads format glue; do
  beads=${beads// /} format=${format// /}
  name="$beads beads, sformat $format${glue:+, glued$glue}"
  rm -f t.k u.k
  run "allocate 200000" "torus 5 13 $beads" ${glue:+"glue$glue"} "sformat = $format" "save t.k" > saved.txt
  [ -s t.k ] || { fail "$name: nothing saved"; cat saved.txt; continue; }
  run "load t.k" "echo counts \\cnb \\cnc" "sformat = $format" "save u.k" > loaded.txt
  grep -q "^Quorvane> counts $beads 1$" loaded.txt || { fail "$name: the new run did not load it"; cat loaded.txt; continue; }
  if [ "$format" != 1 ] && [ "$format" != 2 ]; then
    cmp -s t.k u.k || fail "$name: saved again, the file differs"
  fi
done <<'CASES'
20000  | 0 |  10000 15000
100000 | 0 |
100000 | 14 |
20000  | 4 |
20000  | 1 |
20000  | 2 |
CASES
[ $failed -eq 0 ] && echo "passed"
exit $failed
