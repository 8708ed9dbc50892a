#!/bin/bash
# The root of the checkout holds the project's own files only: no output
# of a test run (stray a.txt .. f.txt were once committed there).  Checks
# the files git tracks, so a developer's untracked work does not count;
# skipped outside a git checkout.
set -u
source_dir=$1
command -v git >/dev/null && git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "not a git checkout: skipped"; exit 77; }
allowed=" .gitignore CMakeLists.txt README.md "
stray=""
while read -r name; do
  case "$allowed" in *" $name "*) ;; *) stray="$stray $name" ;; esac
done < <(git -C "$source_dir" ls-files | grep -v /)
[ -z "$stray" ] || { echo "files at the root that are not the project's:$stray"; exit 1; }
echo "passed"
