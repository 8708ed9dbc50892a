// The command language: how every action of the program arrives and runs.
//
// Everything Quorvane does enters as one command line: typed in the Command
// Window, read from a script or standard input, sent by a button, a timer,
// a constructor or another command.  `execute_command_line` recognises the
// line forms (shell lines, repetitions, script lines, ';' and '%',
// assignments to settings variables), splits an ordinary line into the one
// `CommandArgs` record and hands it to `dispatch_command`, which finds the
// command by abbreviation and runs its handler.
//
// The language core that every floor calls (CommandArgs and the value
// words, print_message and complain, the settings variables, the clocks and
// the start-up switches) is the ground floor, common/common.h; this folder
// is the top floor: the executor, the command table and dispatcher, the
// console, start-up and exit, and the connection of the floors
// (connect_subsystems).
//
// Other subsystems' command handlers take the CommandArgs of common/values.h;
// code below this floor runs command lines through common/line_runner.h.
//
// Types
//   CommandArgs     the split line (common/values.h); command_args below is
//                   the one record every executed line overwrites
//   CommandEntry    one name, handler and reach of the command table
//                   (command_table.h, internal); the reach column says
//                   which commands write files or set a program or folder
//                   location, and the dispatcher refuses those on a line
//                   from a loaded file (common/line_runner.h)
//
// Invariants
//   1. Every command line, whatever its source, runs through
//      execute_command_line, and every command through dispatch_command.
//   2. connect_subsystems has filled every table of the lower floors
//      (common's line executor, message window, clock and value sources;
//      model/, physics/, edit/, render/, export/ and extras/ upcalls; the
//      native file's section readers) before any command runs.
//   3. Scripts read scripts to a depth of SCRIPT_DEPTH_MAX at most.
//   4. Every store of a line to run later records current_line_origin with
//      it and runs it through execute_stored_line with that origin.
//
// Module headers (all internal to this folder, not included here)
//   command_table.h        the command table and its groups
//   dispatcher_actions.h   the handlers of the dispatcher's own commands
//   aliases.h              aliases, `macro`, `age`
//   buttons.h              `button`: the button layout and records
//   conditions.h           `if`, `until` and the named conditions
//   constructor.h          `construct`, `whereis`
//   keyboard.h             the Command Window's and the view's keys,
//                          key bindings, `fullscreen`
//   reset.h                `reset`
//   resources.h            the resource and preferences folders, the
//                          start-up and preference scripts
//   startup.h              start-up, command-line options and exit
//   timers.h               timed events, the stopwatch, `tmax`, demos
//   web_links.h            `www` (the desktop opener) and `require`
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// Directly: only quorvane_main (src/main.cpp).  Every other call from a
// lower floor arrives through a table that connect_subsystems fills:
//   execute_command_line     as common's line executor (common/line_runner.h)
//   keyboard_callback, special_key_callback, view_key_down_callback,
//   view_key_up_callback, enter_fullscreen     (keyboard.h; render/upcalls.h)
//   exit_program             when a window is closed (render/upcalls.h)
//   fatal_complaint_hook     before a fatal exit (common's message window)
//   timer_write_elapsed      the \E words (timers.h; common's value sources)
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/common.h"

// ---------------------------------------------------------------------------
// Executor
// ---------------------------------------------------------------------------

extern CommandArgs command_args;

// Executes one command line in place (the buffer is modified).  Returns 0
// when the line asks the program to stop, otherwise 1.
int execute_command_line(char *line);

void stdin_command_loop();
// Reads one line of standard input (at most 547 characters); 0 at the end.
// A longer line is refused whole with a complaint and the next one read.
int read_command_line(char *buffer, FILE *stream, int show_prompt);

void strip_trailing_controls(char *text);
void cut_at_control(char *text);

// Word scanner shared by every step that takes words from a line.
int word_start(const char *line, int position);
int word_end(const char *line, int position);
void copy_span(const char *line, char *buffer, int first, int last);

extern int bad_input_lines;
extern int repeat_running;

// ---------------------------------------------------------------------------
// Dispatcher
// ---------------------------------------------------------------------------

int dispatch_command(CommandArgs &args);

extern int command_timing_enabled;

// The alias hook: runs the alias named by the command word and returns 1,
// or returns 0 when no alias has that name.
int run_alias_if_defined(CommandArgs &args);

// ---------------------------------------------------------------------------
// Console services
// ---------------------------------------------------------------------------

// Reads a script ('<' lines, `read`).  Scripts may read scripts, to a depth
// of SCRIPT_DEPTH_MAX: a deeper read (a script that reads itself, two that
// read each other) is refused with a complaint and the scripts being read
// go on with their next lines.
int read_script_file(const char *name);
constexpr int SCRIPT_DEPTH_MAX = 8;
// The buffer of a script line (scripts and the start-up folder scripts):
// lines of at most 279 characters; a longer line is refused whole with
// this complaint, naming the script, and the next line is read.
constexpr int SCRIPT_LINE_BUFFER = 280;
void complain_script_line_too_long(const char *name);
int run_system_command(const char *command);
int parse_on_off(uint8_t *flag, const char *word, int value, int n, const char *name);
int parse_on_off_int(int *flag, const char *word, int value, int n, const char *name);
int has_char(const char *text, int c);
int has_dot(const char *text);
int has_colon(const char *text);
void set_build_tag();
void function_key_pressed(int shift, int control, int key_index);

// Function keys F1 to F12 in four banks; a bank is the index of its F1.
enum FunctionKeyBank {
    FUNCTION_KEYS_PLAIN = 0,
    FUNCTION_KEYS_SHIFT = 12,
    FUNCTION_KEYS_CONTROL = 24,
    FUNCTION_KEYS_CONTROL_SHIFT = 36,
};
constexpr int FUNCTION_KEYS_PER_BANK = 12;
// Empties the keys: all of them the first time, later the unfrozen ones.
void function_keys_init();
// Function-key commands run without echo from now on.
void function_keys_silence();
// Each routine below makes the table on first use and ignores a key
// number outside 1 to 12.
void run_function_key(FunctionKeyBank bank, int key);
// Prints the key's command (nothing when it has none).
void list_function_key(FunctionKeyBank bank, int key);
void list_function_keys(FunctionKeyBank bank);
void freeze_function_key(FunctionKeyBank bank, int key, bool frozen);
// Binds the command line (braces stand for double quotes); a frozen key
// complains and keeps its command.
void bind_function_key(FunctionKeyBank bank, int key, const char *command);

// Prints the text, refusing one that does not fit the message buffer.
void echo_text(const char *text);
// Closes the record file, if one is open.
void record_close();
// Opens a new record file "BASE.txt" (or "BASE-N.txt" when that exists),
// closing the one open.
void record_open(const char *base);
// Records what the command line prints into a new record file.
void record_command_line(const char *base, const char *line);
// `version`: prints the version lines; with a file name also writes the
// version line into that file.
void print_version(const char *file);
// `trough print`: the cosines and sines of the tube cross section on
// standard output.
void print_tube_trig_table();
// `quit force`: ends the program at once.
[[noreturn]] void force_quit();
void set_prompt(const char *text);
// GLinfo: the GL strings of the view window and, on request, its
// extensions or its frame-buffer limits.
enum GlInfoDetail { GLINFO_STRINGS, GLINFO_EXTENSIONS, GLINFO_LIMITS };
void glinfo_command(GlInfoDetail detail);
// glmatrix: GL's projection and modelview matrices and the view rotation.
void glmatrix_command();
// Called by complain before a fatal exit with graphics; does nothing.
void fatal_complaint_hook();

extern char *last_script_name;
extern int scripts_enabled;
extern int function_keys_quiet;
extern int reading_script;
extern int distribution_version;

constexpr double QUORVANE_VERSION = 1.0;
constexpr int QUORVANE_BUILD = 4937;

// ---------------------------------------------------------------------------
// Start-up and exit
// ---------------------------------------------------------------------------

int quorvane_main(int argc, char **argv);
// Start-up up to the point where the program reads its first command line
// (the options, the home, the start-up scripts, the windows with graphics);
// quorvane_main then runs the input loop or the GLUT main loop.
void quorvane_start(int argc, char **argv);
[[noreturn]] void exit_program();
void check_if_redraw_needed();

// Fills the tables through which the lower floors call the floors above
// them (command/connect.cpp).  Start-up calls it first of all; a test
// program calls it once before its tests.
void connect_subsystems();
