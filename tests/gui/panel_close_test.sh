#!/bin/bash
# The control panel's close gadget ends the program as `exit' does: the
# exit routine runs (status 0, the panel memo written).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
command -v python3 >/dev/null || { echo "no python3: skipped"; exit 77; }

gui_start
panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
[ -n "$panel" ] || fail "no control panel window"
python3 "$here/window_close.py" "$panel" || fail "could not send the close request"
wait_for_exit 20 "closing the control panel did not end the program"
[ -s "$HOME/.Quorvane/cpanelMemo.qvs" ] || fail "no panel memo written at the exit"
echo "passed"
