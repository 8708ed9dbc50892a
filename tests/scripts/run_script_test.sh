#!/bin/bash
# Runs one script test: NAME.qvs is piped into `quorvane -nographics` in a
# fresh scratch folder, and the output is compared with the files beside it:
#   NAME.expected         standard output, byte for byte (required)
#   NAME.expected-stderr  standard error, byte for byte (optional)
#   NAME.args             extra command-line words, one line (optional)
#   NAME.status           the expected exit status (optional, default 0)
#   NAME.files            lines "FILE EXPECTED [N]": a file the run writes,
#                         compared with EXPECTED beside the script, only its
#                         first N lines when N is given (optional)
#   NAME.setup            bash lines sourced in the scratch folder just before
#                         the run (optional): they may prepare files (a HOME
#                         with a preferences folder, a home of their own),
#                         export or unset variables (QUORVANE_HOME, HOME, ...)
#                         and change `program', for instance to a copy of the
#                         executable that has no home beside it.  They see
#                         $program, $script, $resources, $dir (the folder of
#                         the script) and $work (the scratch folder).
set -u
program=$1
script=$2
resources=$3
base=${script%.qvs}
dir=$(dirname "$script")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2

args=()
[ -f "$base.args" ] && read -r -a args < "$base.args"
export QUORVANE_HOME=$resources
export HOME=$work
unset QUORVANE_PATH XDG_DATA_HOME
if [ -f "$base.setup" ]; then
  # shellcheck disable=SC1090
  source "$base.setup" || { echo "set-up $base.setup failed"; exit 1; }
fi
QUORVANE_TEST_DIR=$dir "$program" -nographics "${args[@]}" < "$script" > stdout.txt 2> stderr.txt
status=$?

expected_status=0
[ -f "$base.status" ] && expected_status=$(cat "$base.status")
failed=0
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
if ! diff -u "$base.expected" stdout.txt; then
  echo "standard output differs"
  failed=1
fi
if [ -f "$base.expected-stderr" ] && ! diff -u "$base.expected-stderr" stderr.txt; then
  echo "standard error differs"
  failed=1
fi
if [ -f "$base.files" ]; then
  while read -r made want lines; do
    [ -z "$made" ] && continue
    if [ -n "$lines" ]; then
      head -n "$lines" "$made" > "$made.head" 2>/dev/null
      made=$made.head
    fi
    if ! diff -u "$dir/$want" "$made"; then
      echo "file $made differs from $want"
      failed=1
    fi
  done < "$base.files"
fi
if [ $failed != 0 ]; then
  echo "--- standard error was:"
  cat stderr.txt
fi
exit $failed
