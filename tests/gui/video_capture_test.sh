#!/bin/bash
# `video` on the real view window through ffmpeg.  A RIFF reader of the
# test's own checks each AVI: the frame count (the main header's and the
# number of frame chunks), the frame size (msvc padded to multiples of 4),
# the frame period in microseconds and the codec tag; the uncompressed
# capture shows what `imgout` shows (decoded by ffmpeg); a still of
# `video file` is scaled into the frames and a soundtrack becomes a second
# (audio) stream; the quality reaches the MPEG-4 encoder.  The
# subcommands' messages and refusals are compared as lines.  An encoder
# that refuses, or none at all, leaves no file and no "video written"
# line; -securely starts no encoder.
source "$(dirname "$0")/gui_lib.sh"
for tool in ffmpeg sox python3; do
  command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

sox -n -r 8000 -c 1 tone.wav synth 1 sine 440
convert -size 40x30 xc:red still.bmp
cat > video.qvs <<'SCRIPT'
torus 2 3 91
background = #203040
display
video capture 0
video grab
video file
video comp
video comp divx
video comp micro
video addcomp Motion mjpgx
video addcomp Motion mjpg
video comp mjpg
video comp none
video comp nonsense
video fps 200
video quality 101
video comp micro
video open a
video open b
video grab 2s
video grab 0
video grab 1009
video file
video file missing
video close
video close
video comp none
video fps 25
imgout view.ppm
video open c.AVI
video grab 7
video close
video comp divx
video quality 50
video soundtrack tone.wav
video open d
video file still 3
video grab 2
video close
video soundtrack
video quality 100
video open q100
video grab 3
video close
video quality 0
video open q0
video grab 3
video close
video comp mjpg
video open e
quit force
SCRIPT
gui_run 60 -start "<video.qvs"

cat > want.txt <<'TEXT'
capture mode set to 0
 *** not capturing video
 *** not capturing video
Known compression methods:
Uncompressed (none)
Microsoft Video 1 (msvc) <---
DivX (divx)
Note: not all the above may be available on your system
video compression set to DivX (divx)
video compression set to Microsoft Video 1 (msvc)
 *** invalid arguments, usage: `video addcomp LONGNAME SHORTNAME', where SHORTNAME is four characters
video compression set to Motion (mjpg)
video compression set to Uncompressed (none)
 *** compression method not found
video compression set to Uncompressed (none)
 *** ridiculous value of 200.0 for frames per second, ignoring...
video frames per second set to 10.0 (100ms frame period)
 *** absurd value of 101.0 for quality, ignoring...
video quality set to 79.0 (7900)
video compression set to Microsoft Video 1 (msvc)
opening a.avi	
 *** currently capturing video, do a `video close' first
 *** value of 0 for repeat count is outside acceptable limits
 *** value of 1009 for repeat count is outside acceptable limits
 *** needs more arguments
 *** Can't open file `missing.bmp'
TEXT
grep -v "^Quorvane Output\|^$\|Constructing\|image written\|outputting view\|saving image" QVput.log | head -26 > got.txt
diff want.txt got.txt || fail "the messages differ"
grep -q "^2.0s video written to file \`a.avi', capture time [0-9.]*s, 20 frames of [0-9]* expected" QVput.log ||
  fail "no close line for a.avi"
grep -q "^ \*\*\* not capturing video$" <(sed -n '/written to file .a\.avi/,$p' QVput.log) || fail "a second close was not refused"
grep -q "^0.3s video written to file \`c.AVI', .* 7 frames of " QVput.log || fail "no close line for c.AVI"
grep -q "^soundtrack is \`.*tone.wav'$" QVput.log || fail "the soundtrack was not found"
grep -q "^soundtrack is not set$" QVput.log || fail "the soundtrack was not cleared at close"
grep -q "^0.2s video written to file \`d.avi', .* 5 frames of " QVput.log || fail "no close line for d.avi"
grep -q "^ \*\*\* compression method \`mjpg' is not available$" QVput.log || fail "an unknown method was opened"
[ ! -e e.avi ] || fail "e.avi was written"
[ -z "$(ls -a | grep -i '\.avi.')" ] || fail "partial files left: $(ls -a)"

ffmpeg -loglevel error -i c.AVI -frames:v 1 -f rawvideo -pix_fmt rgb24 c0.rgb || fail "ffmpeg cannot read c.AVI"
ffmpeg -loglevel error -i d.avi -frames:v 1 -f rawvideo -pix_fmt rgb24 d0.rgb || fail "ffmpeg cannot read d.avi"
python3 - <<'CHECK' || fail "the AVI files"
import struct, sys

def avi(name):
    d = open(name, "rb").read()
    assert d[:4] == b"RIFF" and d[8:12] == b"AVI ", name + ": not an AVI"
    info = {"streams": [], "frames_chunks": 0}
    def walk(off, end, in_movi):
        while off + 8 <= end:
            cid = d[off:off + 4]
            size = struct.unpack("<I", d[off + 4:off + 8])[0]
            body = off + 8
            if cid == b"LIST":
                walk(body + 4, body + size, d[body:body + 4] == b"movi")
            elif cid == b"avih":
                v = struct.unpack("<10I", d[body:body + 40])
                info.update(period=v[0], frames=v[4], width=v[8], height=v[9])
            elif cid == b"strh":
                info["streams"].append([d[body:body + 4], d[body + 4:body + 8]])
            elif cid == b"strf" and info["streams"][-1][0] == b"vids":
                info["streams"][-1].append(d[body + 16:body + 20])
            elif in_movi and cid[:2] == b"00" and cid[2:] in (b"db", b"dc"):
                info["frames_chunks"] += 1
            off = body + size + (size & 1)
    walk(12, len(d), False)
    return info

a, c, d = avi("a.avi"), avi("c.AVI"), avi("d.avi")
print(a, c, d, sep="\n")
ok = True
def expect(what, got, want):
    global ok
    if got != want:
        print(what, "is", got, "wanted", want)
        ok = False
W, H = c["width"], c["height"]
expect("c.AVI frames", (c["frames"], c["frames_chunks"]), (7, 7))
expect("c.AVI period", c["period"], 40000)
expect("c.AVI codec", c["streams"][0][0], b"vids")
expect("c.AVI compression", c["streams"][0][2], b"\0\0\0\0")
expect("a.avi frames", (a["frames"], a["frames_chunks"]), (20, 20))
expect("a.avi period", a["period"], 100000)
expect("a.avi size", (a["width"], a["height"]), ((W + 3) // 4 * 4, (H + 3) // 4 * 4))
expect("a.avi codec", a["streams"][0][1:], [b"MSVC", b"MSVC"])
expect("d.avi frames", (d["frames"], d["frames_chunks"]), (5, 5))
expect("d.avi codec", d["streams"][0][1:], [b"DIVX", b"DIVX"])
expect("d.avi streams", [s[0] for s in d["streams"]], [b"vids", b"auds"])

# The uncompressed frame is the view as imgout wrote it.
data = open("view.ppm", "rb").read().split(b"\n", 3)
vw, vh = map(int, data[1].split())
expect("view size", (vw, vh), (W, H))
frame = open("c0.rgb", "rb").read()
off = sum(1 for k in range(0, len(frame), 3) if max(abs(frame[k + i] - data[3][k + i]) for i in range(3)) > 2)
expect("raw frame pixels off the view", off, 0)
# The still fills the first frames of d.avi: red.
still = open("d0.rgb", "rb").read()
n = len(still) // 3
mean = [sum(still[i::3]) / n for i in range(3)]
if not (mean[0] > 200 and mean[1] < 50 and mean[2] < 50):
    print("still frame mean colour", mean)
    ok = False
sys.exit(0 if ok else 1)
CHECK

# Quality reaches the MPEG-4 encoder: the best quality takes more bytes.
[ "$(stat -c %s q100.avi)" -gt "$(stat -c %s q0.avi)" ] || fail "quality 100 and 0 give $(ls -l q100.avi q0.avi)"

# An encoder that refuses at once, and none at all: a complaint each, no
# file, no close line.
mkdir fake
printf '#!/bin/sh\nexit 3\n' > fake/ffmpeg
chmod +x fake/ffmpeg
cat > refuse.qvs <<'SCRIPT'
video capture 0
video open f
video grab 5
video close
quit force
SCRIPT
# The program runs with a PATH of its own (the harness keeps its tools).
with_path() {
  printf '#!/bin/sh\nPATH=%s exec %s "$@"\n' "$1" "$real" > run.sh
  chmod +x run.sh
  program=$work/run.sh
}
real=$program
with_path "$work/fake:$PATH"
rm -f QVput.log
gui_run 60 -start "<refuse.qvs"
grep -q "^ \*\*\* the video encoder failed (status 3), no video written$" QVput.log || fail "no complaint for the refusal"
grep -q "video written to file" QVput.log && fail "a refused capture said it was written"
[ -z "$(ls -a | grep -i '^f\.avi')" ] || fail "the refused capture left $(ls -a | grep -i avi)"
# -securely starts no outside program: the real ffmpeg is not started.
program=$real
rm -f QVput.log
gui_run 60 -securely -start "<refuse.qvs"
grep -q "not capturing video" QVput.log || fail "-securely opened a capture"
[ -z "$(ls -a | grep -i '^f\.avi')" ] || fail "-securely left a file"
rm fake/ffmpeg
with_path "$work/fake"
rm -f QVput.log
gui_run 60 -start "<refuse.qvs"
grep -q "^ \*\*\* can't start the video encoder \`ffmpeg'$" QVput.log || fail "no complaint for a missing ffmpeg"
grep -q "not capturing video" QVput.log || fail "the capture without ffmpeg was opened"
[ -z "$(ls -a | grep -i '^f\.avi')" ] || fail "the capture without ffmpeg left a file"
exit 0
