# Shared steps of the desktop tests: each test starts the real program with
# graphics on the X server of $DISPLAY, drives it with X input (xdotool),
# reads windows back with ImageMagick's import and checks the result.
#   gui_start ARGS...       starts Quorvane in a scratch folder (which is
#                           also HOME), with -log, and waits for its windows
#   gui_run SECONDS ARGS... starts it the same way and waits for it to end
#                           by itself (a script's timed quit), status 0
#   gui_type TEXT           types TEXT into the Command Window, then Return
#   gui_shot WINDOW FILE    a PNG of the window (view or command)
#   gui_wait_for SECONDS CMD...  runs CMD until it succeeds (CMD is run
#                           anew each time: a check whose value comes from
#                           "$(...)" in the call is computed only once)
#   window_at WINDOW X Y    whether the window's corner is at X Y
#   gui_finish              types quit and waits for the program to end;
#                           the log is then in $work/QVput.log
# A test exits 77 (skipped) when there is no display or no X tool.
set -u
program=$1
resources=$2

[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
for tool in xdotool import convert compare; do
  command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

work=$(mktemp -d)
pid=""
servers=()
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  local s
  for s in "${servers[@]}"; do kill "$s" 2>/dev/null; done
  [ -n "${GUI_KEEP:-}" ] && cp -r "$work" "$GUI_KEEP"; rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 2
export HOME=$work QUORVANE_HOME=$resources

fail() {
  echo "FAILED: $*"
  [ -f "$work/stderr.txt" ] && { echo "--- standard error:"; cat "$work/stderr.txt"; }
  [ -f "$work/QVput.log" ] && { echo "--- log:"; cat "$work/QVput.log"; }
  exit 1
}

gui_wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while [ $tries -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# Like gui_wait_for, but counting seconds of the clock rather than tries:
# for checks that take a while themselves (a screenshot and its analysis).
wait_seconds() {
  local end=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

window_id() {
  case $1 in
    command) xdotool search --pid "$pid" --name "^Quorvane Command Window$" | head -1 ;;
    view) xdotool search --pid "$pid" --name "^Quorvane$" | head -1 ;;
  esac
}

# Width, height, x and y of a window, as "W H X Y".
window_geometry() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$(window_id "$1")")"
  echo "$WIDTH $HEIGHT $X $Y"
}

# Whether the window's top left corner is at X Y (checked anew at each try
# of gui_wait_for, so a window manager that moves it late is waited for).
window_at() {
  [ "$(window_geometry "$1" | cut -d' ' -f3-4)" = "$2 $3" ]
}

# Starts an X server of the test's own with a screen of the given size
# ("1280x800") and sets DISPLAY to it; the server ends with the test.
start_screen() {
  local file=$work/display.${#servers[@]}
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$file" 2>/dev/null &
  servers+=($!)
  gui_wait_for 20 test -s "$file" || fail "no X server for $1"
  export DISPLAY=:$(cat "$file")
}

# "W H X Y" of a window of the program by its exact title.
geometry_of() {
  local WINDOW X Y WIDTH HEIGHT SCREEN id
  id=$(xdotool search --pid "$pid" --name "^$1\$" | head -1)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$WIDTH $HEIGHT $X $Y"
}
has_geometry() { [ "$(geometry_of "$1")" = "$2" ]; }

window_exists() {
  [ -n "$(window_id "$1")" ]
}

command_window_or_end() {
  window_exists command || program_ended
}

# Starts Quorvane with -log and the arguments, and waits until its Command
# Window is there or it has ended.  A busy X server can refuse a connection
# now and then; the program then ends at once saying so, and is started
# again.
start_program() {
  local attempt
  for attempt in 1 2 3; do
    "$program" -log "$@" >stdout.txt 2>stderr.txt &
    pid=$!
    gui_wait_for 20 command_window_or_end
    window_exists command && break
    program_ended && grep -q "failed to open display" stderr.txt || break
    wait "$pid" 2>/dev/null
    pid=""
    sleep 1
  done
}

# Waits up to SECONDS for the program to end, failing with the message
# when it does not, and checks that it ended with status 0.
wait_for_exit() {
  gui_wait_for "$1" program_ended || fail "$2"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" = 0 ] || fail "exit status $status"
}

gui_start() {
  start_program "$@"
  gui_wait_for 20 window_exists command || fail "the Command Window did not open"
  gui_wait_for 20 window_exists view || fail "the view window did not open"
  # The Command Window is drawn once it shows the prompt.
  gui_wait_for 20 command_window_drawn || fail "the Command Window was not drawn"
}

gui_type() {
  local w
  w=$(window_id command)
  xdotool windowfocus --sync "$w"
  xdotool type --delay 15 "$1"
  xdotool key Return
}

gui_shot() {
  import -window "$(window_id "$1")" "$2"
}

# Number of pixels of the image whose colour is within a few units of the
# given "rgb(r,g,b)".
count_colour() {
  convert "$1" -fuzz 4% -transparent "$2" -alpha extract -format "%[fx:round((1 - mean) * w * h)]" info:
}

command_window_drawn() {
  gui_shot command "$work/probe.png" && [ "$(count_colour "$work/probe.png" "rgb(255,255,255)")" -gt 20 ]
}

# Runs the line with its output sent into the file and waits for the file
# (written whole when the command ends).
read_back() {
  rm -f "$2"
  gui_type "$1 > $2"
  gui_wait_for 30 test -s "$2" || fail "no output of $1"
}

# Lines that show every subpanel of every page in turn and append its
# `panel info' to walk.txt after a "PAGE P S" line (the pages built on first
# use are built as the walk enters them).
panel_walk_lines() {
  local page sub
  for page in $(seq 0 23); do
    for sub in $(seq 0 30); do
      echo "panel set $page $sub"
      echo "echo PAGE $page $sub >> walk.txt"
      echo "panel info >> walk.txt"
    done
  done
}

# Finds the control panel's window ($panel), its extent in units (EX, EY,
# fixed when the window was made) and, once the window manager placed it,
# its size in pixels (W, H).
panel_size() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$panel")"
  echo "$WIDTH $HEIGHT"
}
panel_placed() { read -r W H < <(panel_size); [ "$W" -lt 1000 ]; }
find_panel() {
  panel=$(xdotool search --pid "$pid" --name "^Quorvane Control Panel$" | head -1)
  [ -n "$panel" ] || fail "no control panel window"
  EX=160
  EY=$(awk 'BEGIN { printf "%.9f", 825 * 160 / 428 }')
  gui_wait_for 20 panel_placed || fail "the control panel was not placed"
  read -r W H < <(panel_size)
}

# The pixel at the centre of a widget of the control panel, from its line
# of `panel info' (after find_panel).
centre_of() {
  local x y w h
  read -r x y w h < <(echo "$1" | sed 's/.* at  *(\([-0-9.]*\), \([-0-9.]*\)), size (\([-0-9.]*\), \([-0-9.]*\)).*/\1 \2 \3 \4/')
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v W="$W" -v H="$H" -v ex="$EX" -v ey="$EY" \
    'BEGIN { printf "%d %d\n", (x + w / 2) * W / ex + 0.5, H - (y + h / 2) * H / ey + 0.5 }'
}

# GLUT's menus are windows named "freeglut menu"; an entry's place follows
# from its menu's geometry.  The shown menus, from left to right, as
# "X Y WIDTH HEIGHT".
shown_menus() {
  local w WINDOW X Y WIDTH HEIGHT SCREEN
  for w in $(xdotool search --onlyvisible --name "^freeglut menu$"); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    echo "$X $Y $WIDTH $HEIGHT"
  done | sort -n
}
menus_shown() { [ "$(shown_menus | wc -l)" = "$1" ]; }
# Moves the pointer to entry I (from 0) of the K-th shown menu (from 1),
# which has N entries, 25 pixels in from its left.
to_entry() {
  local x y w h
  read -r x y w h < <(shown_menus | sed -n "$1p")
  xdotool mousemove $((x + 25)) $((y + 2 + (h - 4) * (2 * $3 + 1) / (2 * $2)))
}
# Opens the main menu of the Command Window, follows the submenus given as
# "N I" pairs (the entries of the menu shown and the one to take), and
# clicks the last.
choose() {
  local cw level=1
  cw=$(window_id command)
  xdotool mousemove --window "$cw" 50 50 click 3
  gui_wait_for 10 menus_shown 1 || fail "the menu did not open"
  while [ $# -gt 2 ]; do
    to_entry $level "$1" "$2"
    level=$((level + 1))
    gui_wait_for 10 menus_shown $level || fail "submenu $level did not open"
    shift 2
  done
  to_entry $level "$1" "$2"
  sleep 0.3
  xdotool click 3
  gui_wait_for 10 menus_shown 0 || fail "the menu stayed open"
}

program_ended() {
  ! kill -0 "$pid" 2>/dev/null || [ "$(ps -o stat= -p "$pid")" = Z ]
}

gui_run() {
  local seconds=$1
  shift
  start_program "$@"
  wait_for_exit "$seconds" "the program did not end by itself"
}

gui_finish() {
  gui_type "quit"
  wait_for_exit 20 "the program did not end after quit"
}
