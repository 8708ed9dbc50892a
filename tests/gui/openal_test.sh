#!/bin/bash
# OpenAL sound sources with the wave driver: OpenAL Soft writes what it
# plays to a WAV file of the test.  A source attached to bead 0 fades in
# over one second while the knot relaxes (the relaxation's redraw steps
# raise its gain); the bead at (4, 0, 0) is heard on the right, and when
# the knot is moved so that the bead is at (-4, 0, 0), during the same
# run, the source follows it to the left.
source "$(dirname "$0")/gui_lib.sh"
command -v sox >/dev/null || { echo "no sox: skipped"; exit 77; }

printf '[general]\ndrivers = wave\n[wave]\nfile = %s/out.wav\n' "$work" > al.conf
export ALSOFT_CONF=$work/al.conf ALSOFT_DRIVERS=wave ALSOFT_LOGLEVEL=0
cat > sound.qvs <<'SCRIPT'
unknot
translate bcomp 0 4 0 0
oal init fadein 1 source 0 wav sound/tone attach bcomp 0 on
go 1000000
tfunc 1.5 "translate bcomp 0 -4 0 0"
tfunc 3 "oal close"
tfunc 3.2 "quit force"
SCRIPT
gui_run 30 -start "<sound.qvs"
grep -qx "source 0 attached to bead 0 turned on" QVput.log || fail "no turn-on message"
[ -s out.wav ] || fail "the wave driver wrote nothing"

# RMS amplitude of a channel (1 left, 2 right) over START LENGTH seconds.
rms() {
  sox out.wav -n trim "$2" "$3" remix "$1" stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'
}
louder() {  # whether A > FACTOR * B
  awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { exit !(a > f * b) }'
}
start_left=$(rms 1 0 0.15) start_right=$(rms 2 0 0.15)
right_left=$(rms 1 0.8 0.5) right_right=$(rms 2 0.8 0.5)
left_left=$(rms 1 1.9 0.9) left_right=$(rms 2 1.9 0.9)
echo "RMS left/right: start $start_left/$start_right, bead at +4 $right_left/$right_right," \
  "bead at -4 $left_left/$left_right"
louder "$right_right" "$right_left" 4 || fail "the source at (4, 0, 0) is not louder on the right"
louder "$left_left" "$left_right" 4 || fail "the source did not follow its bead to the left"
louder "$right_right" "$start_right" 4 || fail "no fade-in: the start is not much quieter"
louder "$start_right" 0 1 || fail "the fade-in did not begin"

rm -f out.wav QVput.log
cat > demo.qvs <<'SCRIPT'
unknot
oal demo
tfunc 3 "oal close"
tfunc 3.2 "quit force"
SCRIPT
gui_run 30 -start "<demo.qvs"
for k in 0 1 2 3; do
  grep -qx "source $k attached to bead $((12 * k)) turned on" QVput.log || fail "the demo did not turn source $k on"
done
louder "$(rms 1 2.2 0.5)" 0.01 1 || fail "the demo is not heard after its fade-in"
echo "passed"
