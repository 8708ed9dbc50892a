#!/bin/bash
# The calls of a function that a callgrind profile recorded and their
# instructions (inclusive), summed over its callers, printed as "CALLS
# INSTRUCTIONS".  With CALLER, only the calls made from that function.
# The profile records Ir only (the cost is the last field of a line).
# The profile must have been written with --compress-strings=no or with
# names kept (callgrind's default compresses them; both are read).
#   bench/callgrind_calls.sh PROFILE FUNCTION [CALLER]
set -e
profile=$1
function=$2
caller=${3:-}
awk -v target="$function" -v caller="$caller" '
  # Names may be compressed: "(id) name" defines, "(id)" refers.
  function name_of(text,    id, rest) {
    if (match(text, /^\([0-9]+\)/)) {
      id = substr(text, 2, RLENGTH - 2)
      rest = substr(text, RLENGTH + 1)
      sub(/^ /, "", rest)
      if (rest != "") names[id] = rest
      return names[id]
    }
    return text
  }
  /^fn=/ { current = name_of(substr($0, 4)); next }
  /^cfn=/ { called = name_of(substr($0, 5)); next }
  /^calls=/ {
    split(substr($0, 7), c, " ")
    pending = (called == target && (caller == "" || current == caller)) ? c[1] : -1
    next
  }
  pending >= 0 && /^[0-9+*-]/ { calls += pending; ir += $NF; pending = -1; next }
  END { printf "%d %d\n", calls, ir }
' "$profile"
