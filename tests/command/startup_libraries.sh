#!/bin/bash
# Start-up maps no media library: the sound (OpenAL and the sound servers
# it brings, fluidsynth), image codec and video libraries are loaded by the
# commands that use them.  The program waits at its prompt on a FIFO while
# its mapped files are read from /proc; `oal` without graphics and an
# ordinary command map nothing more.
set -u
program=$1
resources=$2
source "$(dirname "${BASH_SOURCE[0]}")/held_program_lib.sh"
prompts() { [ "$(grep -o 'Quorvane> ' out | wc -l)" -ge "$1" ]; }
media='lib(openal|asound|sndio|pulse|jack|fluidsynth|sndfile|portaudio|png|jpeg|tiff|gif|openjp2|webp|av(codec|format|util)|swscale|espeak)[-.0-9]*\.so'
check_maps() {
  local found
  found=$(grep -oE "/[^ ]*$media[^ ]*" "/proc/$pid/maps" | sort -u)
  [ -z "$found" ] || fail "$1 maps media libraries: $(echo $found)"
  # The check itself must see the program's libraries.
  grep -q 'libc\.so' "/proc/$pid/maps" || fail "no libc in the maps of $pid: the check reads the wrong process"
}

mkfifo in
"$program" -nographics < in > out 2>&1 &
pid=$!
exec 3> in
wait_for prompts 1 || fail "no prompt after start-up"
check_maps "start-up"
echo 'oal init' >&3
echo 'echo done' >&3
wait_for prompts 3 || fail "no prompt after two commands"
check_maps "\`oal' without graphics"
echo 'quit' >&3
exec 3>&-
wait "$pid"
pid=""
[ $failed -eq 0 ] && echo "passed"
exit $failed
