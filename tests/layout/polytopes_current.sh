#!/bin/bash
# The polytope files in the home are the ones the generator writes: run it
# into a scratch folder and compare file by file (all eight choices).
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/scripts/make_polytopes.py" "$work" || exit 1
failed=0
for cells in 5 8 16 24 120 600 108 109; do
  name=${cells}cell.ascii
  if [ ! -f "$work/$name" ]; then
    echo "scripts/make_polytopes.py wrote no $name"
    failed=1
  elif ! cmp -s "$work/$name" "$source_dir/resources/basic/$name"; then
    echo "resources/basic/$name differs from what scripts/make_polytopes.py writes"
    failed=1
  fi
done
exit $failed
