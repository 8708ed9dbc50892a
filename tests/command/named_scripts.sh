#!/bin/bash
# Every script that a control-panel page, a menu entry, a panel button, a
# drawing mode or a window layout runs ships in the home, on the read path
# (basic/, special/ or demos/), holds more than a comment (or, for a hook
# that needs nothing, says so), and runs without a complaint without
# graphics, each in a program of its own, as the program runs it.  A cross
# check: every "<NAME.qvs" line in the source and in the shipped scripts
# names a script that ships.
set -u
program=$1
resources=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
# The program's own home (beside it) holds the constructor programs that
# the Computations page's script runs; its script folders are the
# checkout's.
export HOME=$work
unset QUORVANE_HOME QUORVANE_PATH XDG_DATA_HOME
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# NAME | the line that runs it | start options ("-" for none).  The
# program reads ent-buttons.qvs and vorsel_sstereo.qvs through a timed
# line (`tfunc'), which without graphics would never come: they are read
# at once here.
table=$(cat <<'TABLE'
DemoA.qvs|<DemoA.qvs|-
basic-graph-demos|<basic-graph-demos|-graphmode
DemoB.qvs|<DemoB.qvs|-
initialize-paint-panel.qvs|<initialize-paint-panel.qvs|-
initialize-benchmarks.qvs|<initialize-benchmarks.qvs|-
initialize-Lorenz.qvs|<initialize-Lorenz.qvs|-
init_procomp.qvs|<init_procomp.qvs|-
ent-buttons.qvs|<ent-buttons.qvs|-
2jan06a.qvs|<2jan06a.qvs|-
sstereo-init.qvs|<sstereo-init.qvs|-
cpanel_in_view.qvs|<cpanel_in_view.qvs|-
draw-shadow.qvs|draw shadow|-
draw-wshadow.qvs|draw wshadow|-
sstereo_winfo.qvs|wlayout sstereo|-
vorsel_sstereo.qvs|<vorsel_sstereo.qvs|-
ent-torus.qvs|<ent-torus.qvs|-
7xing.qvs|enta -setthin;txt off;texture off;sat=1;<7xing.qvs|-
8xing.qvs|enta -setthin;txt off;texture off;sat=1;<8xing.qvs|-
9xing.qvs|enta -setthin;txt off;texture off;sat=1;<9xing.qvs|-
10xing.qvs|enta -setthin;txt off;texture off;sat=1;<10xing.qvs|-
11xing.qvs|enta -setthin;txt off;texture off;sat=1;<11xing.qvs|-
make-sunny.qvs|load 3.1;<make-sunny.qvs|-
tholder-select.qvs|<tholder-select.qvs|-
tholder-select-exit.qvs|<tholder-select-exit.qvs|-
demo-relax.qvs|<demo-relax.qvs|-
demo-torus.qvs|<demo-torus.qvs|-
demo-conway.qvs|<demo-conway.qvs|-
demo-braid.qvs|<demo-braid.qvs|-
demo-tangle.qvs|<demo-tangle.qvs|-
demo-tsolver.qvs|<demo-tsolver.qvs|-
demo-celtic.qvs|<demo-celtic.qvs|-
demo-4d.qvs|<demo-4d.qvs|-
demo-lattice.qvs|<demo-lattice.qvs|-
demo-dna.qvs|<demo-dna.qvs|-
demo-export.qvs|<demo-export.qvs|-
bench-draw.qvs|<bench-draw.qvs|-
bench-draw-big.qvs|<bench-draw-big.qvs|-
bench-relax.qvs|<bench-relax.qvs|-
bench-relax-big.qvs|<bench-relax-big.qvs|-
TABLE
)

# The hooks whose comment says that they need nothing.
hooks=" tholder-select.qvs tholder-select-exit.qvs "

# Where the read path finds NAME in the home, or nothing.
on_read_path() {
  local d
  for d in basic special demos; do
    [ -f "$resources/$d/$1" ] && { echo "$resources/$d/$1"; return 0; }
  done
  return 1
}

while IFS='|' read -r name line options; do
  file=$(on_read_path "$name") || { fail "$name is not on the read path"; continue; }
  if [[ $hooks == *" $name "* ]]; then
    grep -q 'needs* no' "$file" || fail "$name does nothing and does not say that it needs nothing"
  elif ! grep -qv '^%' "$file"; then
    fail "$name holds nothing but comments"
  fi
  mkdir -p "run/$name"
  opts=()
  [ "$options" != - ] && opts=("$options")
  (cd "run/$name" && echo "$line" | "$program" -nographics "${opts[@]}" >out.txt 2>&1)
  if grep -q ' \*\*\* \|can.t open file' "run/$name/out.txt"; then
    fail "\`$line' complains:
$(grep ' \*\*\* \|can.t open file' "run/$name/out.txt")"
  fi
done <<<"$table"

# The cross check: the scripts that the source and the shipped scripts
# name in "<NAME.qvs" lines (and the page set-ups that the page hooks read
# by name) are all in the table above or ship.  Left out: the window
# layout that "Save layout" writes and "Restore layout" reads back, the
# user's own file.
named=$( {
  grep -rhoE '<[A-Za-z0-9_./-]+\.qvs' "$source" --include='*.cpp' | sed 's/^<//'
  grep -rhoE 'run_script\("[^"]+"' "$source/panel" | sed 's/^run_script("//; s/"$//'
  grep -rhoE 'run_script\(sv::HVA \? "[^"]+" : "[^"]+"' "$source/panel" | grep -oE '"[^"]+"' | tr -d '"'
  grep -rhoE '<[A-Za-z0-9_./-]+\.qvs' "$resources/basic" "$resources/demos" "$resources/resource" | sed 's/^.*<//'
  # The entangling constructor's "7-xing" to "11-xing" rows.
  grep -rqF '<%dxing.qvs' "$source" && printf '%dxing.qvs\n' 7 8 9 10 11
} | sort -u | grep -vx 'QVwinfo.qvs')
[ "$(echo "$named" | wc -l)" -ge 40 ] || fail "the cross check found only $(echo "$named" | wc -l) names"
for name in $named; do
  on_read_path "$name" >/dev/null || fail "\`<$name' is named but does not ship"
done
# The table's names are among those the cross check found.
while IFS='|' read -r name line options; do
  echo "$named" | grep -qxF "$name" || fail "$name is in the table but named nowhere"
done <<<"$table"

[ "$failed" = 0 ] && echo "passed: $(echo "$table" | wc -l) scripts ran, $(echo "$named" | wc -l) names checked"
exit $failed
