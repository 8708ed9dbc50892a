# Shared by the command tests that hold a running program (started in the
# background by the test as $pid): a scratch folder as HOME and current
# folder, the home given, the program killed and the folder removed at the
# end, fail() and wait_for().  Sourced with $program and $resources set.
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  exec 3>&- 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
[ -x "$program" ] || { echo "no program $program"; exit 2; }
cd "$work" || exit 2
export QUORVANE_HOME=$resources HOME=$work
unset QUORVANE_PATH XDG_DATA_HOME
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Waits up to 10 seconds for the command to succeed.
wait_for() {
  local tries=100
  until "$@" 2>/dev/null; do
    tries=$((tries - 1))
    [ $tries -le 0 ] && return 1
    sleep 0.1
  done
}
