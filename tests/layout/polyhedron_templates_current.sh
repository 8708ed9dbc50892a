#!/bin/bash
# The template files of the basic polyhedra in the home are the ones the
# generator writes: run it into a scratch folder and compare file by file.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/scripts/make_polyhedron_templates.py" "$work" || exit 1
failed=0
for made in "$work"/*tpoly.k; do
  name=$(basename "$made")
  if ! cmp -s "$made" "$source_dir/resources/basic/$name"; then
    echo "resources/basic/$name differs from what scripts/make_polyhedron_templates.py writes"
    failed=1
  fi
done
count=$(ls "$work"/*tpoly.k | wc -l)
[ "$count" = 11 ] || { echo "the generator wrote $count template files, expected 11"; failed=1; }
exit $failed
