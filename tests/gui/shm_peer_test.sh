# The shared-memory pair for real: lines piped into `quorvane -shm -cel`
# reach the drawing child through all five slots, either side ends the
# pair and no process is left, `shm info` counts the child's polls, a
# planted semaphore name does not block the start, an over-long line is
# refused whole, and the semaphore is created exclusively with mode 0600.
# The feeding side waits for what the child does (the files its lines
# write, the end of the pair), each wait with a deadline, so a loaded
# machine only makes the test slower.
. "$(dirname "$0")/gui_lib.sh"

no_process_left() {
  ! pgrep -f "$program -shm -cel" >/dev/null
}
# Whether every file named exists and is not empty.
all_written() {
  local f
  for f in "$@"; do [ -s "$f" ] || return 1; done
}

# Feeds the lines to the pair and records its status and output.  Among
# them, "wait FILE..." waits (30 seconds at most) until the child has
# written the files, "ended" until no process of the pair is left, and
# "sleep N" pauses for a span the child measures.
pair() {
  local log=$1
  shift
  {
    for line in "$@"; do
      case $line in
        "wait "*) wait_seconds 30 all_written ${line#wait } ;;
        ended) wait_seconds 30 no_process_left ;;
        "sleep "*) sleep "${line#sleep }" ;;
        *) printf '%s\n' "$line" ;;
      esac
    done
  } | timeout 60 "$program" -shm -cel >"$log.out" 2>"$log.err"
  echo $? >"$log.status"
}

# All five slots, values, a ping and the quit from the parent.
pair five "/torus 2 3" "|save two.k" "\$save three.k" "#save four.k" "@save five.k" \
  "par3 0.5" "scale = 2.5" "?" "wait two.k three.k four.k five.k" "/quit"
[ "$(cat five.status)" = 102 ] || fail "the parent ended with $(cat five.status), not 102"
for f in two three four five; do [ -s $f.k ] || fail "slot line for $f.k did not reach the child"; done
grep -q "^parent Quorvane notifying child Quorvane to quit" five.out || fail "the parent did not ask the child"
grep -q "child Quorvane closing" five.out || fail "the child did not close"
no_process_left || fail "a process of the pair is left"

# The child quits: the parent sees it while it waits and ends too, so a
# line given after that reaches nobody.
pair child "/torus 2 3" "|save child-up.k" "wait child-up.k" "|quit force" "ended" "/save late.k"
[ "$(cat child.status)" = 102 ] || fail "after the child's quit the parent ended with $(cat child.status)"
grep -q "^child Quorvane notifying parent Quorvane to quit" child.out || fail "the child did not ask the parent"
grep -q "parent Quorvane notifying" child.out && fail "the parent asked a child that had asked already"
[ -e late.k ] && fail "a line after the child's quit ran"
no_process_left || fail "a process is left after the child's quit"

# The end of the input is a quit, also while the child is up and busy.
pair eof "/torus 2 3" "|save eof-up.k" "wait eof-up.k" "/torus 3 4"
[ "$(cat eof.status)" = 102 ] || fail "at the end of input the parent ended with $(cat eof.status)"
no_process_left || fail "a process is left after the end of input"

# Polls at 20 Hz: the rate `shm info` reports over 3 seconds stays within
# the limit (the first `shm info' starts the count).
pair info "/shm frequency 20" "|shm info > start.txt" "wait start.txt" "sleep 3" "/shm info > info.txt" \
  "wait info.txt" "/quit"
read -r reads _ < <(cat info.txt 2>/dev/null) || fail "no shm info written"
rate=$(sed -n 's/.*(\([0-9.]*\) per second)/\1/p' info.txt)
awk -v r="$rate" 'BEGIN { exit !(r > 5 && r <= 21) }' || fail "poll rate $rate per second outside (5, 21]: $(cat info.txt)"

# A planted semaphore name, an over-long line, and the semaphore's mode.
planted=/dev/shm/sem.QVsemshm
if [ ! -e $planted ] && : >$planted 2>/dev/null; then chmod 666 $planted; made_plant=1; fi
long="/save $(printf 'x%.0s' $(seq 100)).k"
if command -v strace >/dev/null; then
  { printf '%s\n' "/torus 2 3" "$long" "|save after.k"; wait_seconds 30 all_written after.k; printf '/quit\n'; } |
    timeout 60 strace -f -e trace=openat,link -o trace.txt "$program" -shm -cel >planted.out 2>planted.err
  status=$?
  [ -n "${made_plant:-}" ] && rm -f $planted
  # The C library makes the semaphore in a file of its own, created
  # exclusively, and links it to the name only when the name is free.
  made=$(sed -n 's|.*openat(AT_FDCWD, "/dev/shm/\(sem\.[^"]*\)", O_RDWR\|O_CREAT\|O_EXCL[^,]*, 0600) = [0-9].*|\1|p' trace.txt)
  [ -n "$made" ] || fail "no semaphore file created exclusively with 0600: $(grep 'shm/sem' trace.txt)"
  grep -q "link(\"/dev/shm/$made\", \"/dev/shm/sem\.QVsem-[0-9]*-[0-9a-f]*\") = 0" trace.txt ||
    fail "the semaphore was not linked to a private name: $(grep 'shm/sem' trace.txt)"
else
  pair planted "/torus 2 3" "$long" "|save after.k" "wait after.k" "/quit"
  status=$(cat planted.status)
  [ -n "${made_plant:-}" ] && rm -f $planted
fi
[ "$status" = 102 ] || fail "with a planted semaphore the pair ended with $status"
grep -q "a line of the parent's input holds at most 95 characters" planted.err || fail "the long line was not refused"
ls x*.k >/dev/null 2>&1 && fail "part of the long line ran"
[ -s after.k ] || fail "the line after the long one did not run"
ls /dev/shm | grep -q "^sem\.QVsem-" && fail "a semaphore name outlived the pair"

# -shm with -nographics: one input, one reader, no peer.
printf 'echo alone\nquit\n' | timeout 20 "$program" -shm -nographics >alone.out 2>&1
grep -q "runs without the shared-memory peer" alone.out || fail "no complaint about -shm with -nographics"
grep -q "alone$" alone.out || fail "the program did not run its input"
grep -q "parent Quorvane" alone.out && fail "a peer started without graphics"
echo ok
