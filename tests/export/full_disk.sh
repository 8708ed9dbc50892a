#!/bin/bash
# Every writer on a full disk: each command of the table runs in a folder of
# a small tmpfs that is filled up to the free space the row gives (none, or
# a few pages, less than the file needs, so that a part of it could be
# written), and must leave no file behind (no cut file, no new file beside
# it), report no success ("written to", "saved to", "Data written", ...)
# and complain.  A file that was there before keeps its contents, also the
# files of streams that stay open across commands (`ldna fopen`, `sequence
# write`, the record files of `data`, `gauss`, `dowker`, `bfacf recombo
# stats` and `record`, a video capture).  A multi-component `objout' on a full disk,
# and with room for its first file only, says which file failed and that
# the set is incomplete.  Mounting needs root: the test
# is skipped otherwise (status 77).
#
# The rows run without graphics; with a display (DISPLAY set) the image
# writers run as well.
set -u
program=$1
resources=$2
[ "$(id -u)" = 0 ] || { echo "not root: skipped"; exit 77; }
base=$(mktemp -d)
disk=$base/disk
mkdir "$disk"
cleanup() {
  cd /
  umount "$disk" 2>/dev/null
  rm -rf "$base"
}
trap cleanup EXIT
mount -t tmpfs -o size=2m tmpfs "$disk" 2>/dev/null || { echo "no tmpfs can be mounted: skipped"; exit 77; }
cd "$disk" || exit 2
export QUORVANE_HOME=$resources HOME=$disk
unset QUORVANE_PATH XDG_DATA_HOME
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The preferences folder is made before the disk is filled.
echo quit | "$program" -nographics > /dev/null 2>&1
# Files that a failed write must leave as they are: a save, and the files
# of the streams that stay open across commands.
kept_files="kept.k F.csv S1.4ds Q.cube U.dat G.egc dowker_D.txt R.csv"
for f in $kept_files; do echo "old contents" > $f; done

# The link: big enough that every file below is larger than the free pages.
link='verbose = 0; torus 2 3 400; nsegments = 12; ncurve = 3; verbose = 1'

# FREE-KIB | COMMAND LINE (after the link is made)
rows=$(cat <<'ROWS'
8 | stlout a
8 | stlout flavour binary; stlout b
8 | objout c
8 | torus 2 4 400; objout normals cn
8 | pfdxf d
8 | pgdxf e
8 | dxf f
8 | pdxf g
8 | povray h
8 | jvxout i
8 | mrcout j
8 | mrcout k.pgm
8 | anout l
8 | qmapout slabs m
8 | vertex n
8 | sdl o
8 | psdl p
8 | bssdl q
8 | kpath r
8 | psout s
8 | mode bc; psout t
8 | psoption old; psout u
0 | mf 65 v w
8 | voxel 30 3 3
8 | ovoxel 30 1
4 | save w.k
8 | save x.txt
8 | save y.vect
8 | osave z.raw
4 | save kept.k
0 | save small.k
8 | seed 5; ldna fopen F\n#40 ldna 50000\nldna fclose
4 | unknot 20 3; splane 0 10; spin 30 20 10; ssave S1
8 | unknot 20 3; splane 0 10; spin 30 20 10; spdxf sd
8 | unknot 20 3; splane 0 10; spin 30 20 10; spsdl ss
8 | unknot 20 3; splane 0 10; spin 30 20 10; spface sf
8 | bfacf news NNNESSSW; sequence write Q.cube\n#400 bfacf write\nsequence close
8 | data open U.dat; data format "a record of the data file, forty bytes"\n#300 data\ndata close
8 | data open U.dat; data format "a record of the data file, forty bytes"\n#300 data\nexit
8 | gauss open G\n#2000 gauss\ngauss close
8 | dowker open D\n#3000 dowker\ndowker close
8 | bfacf news NNNESSSW; bfacf recombo stats open R.csv\n#400 bfacf recombo stats write\nbfacf recombo stats close
8 | record T\n#300 echo a line of the record file of forty bytes\nrecord
ROWS
)
if [ -n "${DISPLAY:-}" ]; then
  rows+=$'\n'"8 | display; imgout a.ppm"
  for format in png tif jpg bmp gif jp2; do
    rows+=$'\n'"0 | display; imgout a.$format"
  done
  rows+=$'\n'"8 | display; imgout depth b"
  rows+=$'\n'"8 | display; imtile c 2"
  graphics=()
else
  graphics=(-nographics)
fi

# Fills the disk up to the free space in KiB.
fill_to() {
  rm -f filler
  local avail
  avail=$(df --output=avail -k . | tail -1)
  [ "$avail" -gt "$1" ] && dd if=/dev/zero of=filler bs=1k count=$((avail - $1)) 2>/dev/null
  sync
}

# What a command says when it wrote its file.
success='written to|saved to|Data written|write sequence closed|wrote |recorded information'
while IFS='|' read -r free line; do
  free=${free// /}
  line=${line# }
  # "\n" parts a row into lines (a repetition "#N ..." begins a line).
  line=${line//\\n/$'\n'}
  [ -z "$line" ] && continue
  fill_to "$free"
  before=$(ls -A)
  # The script and the output stay off the full disk.
  if [ ${#graphics[@]} = 0 ]; then
    printf '%s\n' "$link; $line; exit force" > "$base/run.qvs"
    timeout 120 "$program" -nomonitor -start "<$base/run.qvs" > "$base/out.txt" 2>&1
  else
    printf '%s\n' "$link" "$line" | timeout 120 "$program" -nographics > "$base/out.txt" 2>&1
  fi
  after=$(ls -A)
  [ "$after" = "$before" ] || fail "$line: left $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
  grep -Ei "$success" "$base/out.txt" | grep -qv "will be written to" &&
    fail "$line: reported success: $(grep -Ei "$success" "$base/out.txt")"
  grep -q ' \*\*\* ' "$base/out.txt" || fail "$line: no complaint: $(tail -3 "$base/out.txt")"
done <<< "$rows"

# `objout' of a link writes one file per component.  On a full disk the
# first file fails: the set is said to be incomplete, naming the file that
# failed and the files not tried.  With room for the first file only, the
# first is written whole and stays (named as the only complete one), the
# second fails and nothing after it is tried.  Never the success line.
objout_set() {
  printf '%s\n' 'verbose = 0; torus 3 3 300; nsegments = 12; ncurve = 3; verbose = 1' "objout $1" |
    timeout 120 "$program" -nographics > "$base/out.txt" 2>&1
}
says() { grep -qF -- "$2" "$base/out.txt" || fail "objout ($1): no \`$2' in: $(grep -F -e '***' -e written "$base/out.txt")"; }
fill_to 100000
objout_set whole
size=$(stat -c %s whole0.obj 2>/dev/null || echo 0)
[ "$size" -gt 65536 ] || fail "objout wrote no whole0.obj: $(tail -3 "$base/out.txt")"
mv whole0.obj "$base/whole0.obj"
rm -f whole1.obj whole2.obj
fill_to 8
before=$(ls -A)
objout_set m
[ "$(ls -A)" = "$before" ] || fail "objout m: left $(comm -13 <(echo "$before") <(ls -A) | tr '\n' ' ')"
says full " *** \`m0.obj' failed: the set of 3 component files is incomplete"
says full "Not written either: \`m1.obj' \`m2.obj'."
fill_to $((size / 1024 + size / 2048))
objout_set m
says partial " *** \`m1.obj' failed: the set of 3 component files is incomplete"
says partial "Not written either: \`m2.obj'."
says partial "Only these component files are complete: \`m0.obj'."
cmp -s m0.obj "$base/whole0.obj" || fail "objout m: m0.obj is not the whole file"
[ -e m1.obj ] || [ -e m2.obj ] && fail "objout m: left $(ls m1.obj m2.obj 2>/dev/null)"
grep -Fq "written to separate files" "$base/out.txt" && fail "objout m: reported the incomplete set as written"
rm -f m0.obj

# A video capture whose file fits all but its last pages: ffmpeg may fail
# to write the trailer and still end with status 0.  Its size is measured
# on an empty disk first.
if [ -n "${DISPLAY:-}" ] && command -v ffmpeg > /dev/null; then
  capture='torus 2 3 100; video capture 0; video open V; video grab 30; video close; exit force'
  printf '%s\n' "$capture" > "$base/run.qvs"
  fill_to 100000
  timeout 120 "$program" -nomonitor -start "<$base/run.qvs" > "$base/out.txt" 2>&1
  size=$(stat -c %s V.avi 2>/dev/null || echo 0)
  [ "$size" -gt 16384 ] || fail "the video capture wrote no file: $(tail -3 "$base/out.txt")"
  echo "old contents" > V.avi
  kept_files+=" V.avi"
  fill_to $((size / 1024 - 4))
  before=$(ls -A)
  timeout 120 "$program" -nomonitor -start "<$base/run.qvs" > "$base/out.txt" 2>&1
  [ "$(ls -A)" = "$before" ] || fail "video: left $(comm -13 <(echo "$before") <(ls -A) | tr '\n' ' ')"
  grep -Eiq "$success" "$base/out.txt" && fail "video: reported success: $(grep -Ei "$success" "$base/out.txt")"
  grep -q ' \*\*\* ' "$base/out.txt" || fail "video: no complaint: $(tail -3 "$base/out.txt")"
fi
for f in $kept_files; do
  [ "$(cat $f)" = "old contents" ] || fail "a failed write changed $f"
done
[ $failed = 0 ] && echo "passed"
exit $failed
