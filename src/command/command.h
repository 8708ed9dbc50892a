// The command language: how every action of the program arrives and runs.
//
// Everything Quorvane does enters as one command line: typed in the Command
// Window, read from a script or standard input, sent by a button, a timer,
// a constructor or another command.  `execute_command_line` recognises the
// line forms (shell lines, repetitions, script lines, ';' and '%',
// assignments to settings variables), splits an ordinary line into the one
// `CommandArgs` record and hands it to `dispatch_command`, which finds the
// command by abbreviation and runs its handler.  All text output goes
// through `print_message`; errors and warnings through `complain`.
//
// Types
//   CommandArgs    one split command line (a single instance, overwritten
//                  by every executed line)
//   ValueKind      number class of one argument word
//
// Other subsystems may call everything declared here.
#pragma once

#include <cstdint>
#include <cstdio>

#include "command/settings_vars.h"

// ---------------------------------------------------------------------------
// Command lines
// ---------------------------------------------------------------------------

constexpr int MAX_WORDS = 54;        // the command word and 53 arguments
constexpr int MAX_ARGS = MAX_WORDS - 1;
constexpr int WORD_SLOT = 260;       // bytes per word slot
constexpr int MAX_WORD_LENGTH = 258; // characters per word
constexpr int STDIN_LINE_BUFFER = 548;
constexpr int MESSAGE_BUFFER_SIZE = 800;

// Number class of an argument word.  A word is a number when kind & 3.
enum ValueKind : uint8_t {
    KIND_REAL = 1,        // decimal with a point, fraction, real backslash word
    KIND_INTEGER = 2,     // integer, boolean word, integer backslash word
    KIND_NOT_NUMBER = 4,
    KIND_BAD_RANDOM = 0x80,
};

// One tokenised command line.  Element i of ints/reals/kinds belongs to
// word i+1 (the first argument is element 0); words[0] is the command.
struct CommandArgs {
    int32_t ints[MAX_WORDS];
    int32_t nargs;
    double reals[MAX_WORDS];
    uint8_t kinds[MAX_WORDS];
    char words[MAX_WORDS][WORD_SLOT];
};

extern CommandArgs command_args;

// A command handler.  Returns 1 normally, 0 when the line asks the reader
// to stop (quit, exit, stop, an unmet require).
using CommandHandler = int (*)(CommandArgs &args);

inline bool is_number_kind(uint8_t kind) { return (kind & 3) != 0; }

// ---------------------------------------------------------------------------
// Executor
// ---------------------------------------------------------------------------

// Executes one command line in place (the buffer is modified).  Returns 0
// when the line asks the program to stop, otherwise 1.
int execute_command_line(char *line);
int run_command_line(char *line);
int execute_silently(char *line);
int execute_command_d(const char *format, int n);
// Copies the text into a buffer of its own and executes that.
int execute_command_text(const char *text);

void stdin_command_loop();
// Reads one line of standard input (at most 547 characters); 0 at the end.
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

// Handler for commands whose subsystem is not built into this program yet.
int command_not_available(CommandArgs &args);

extern FILE *echo_file;
extern int command_timing_enabled;
extern int command_window_columns;

// The alias hook: runs the alias named by the command word and returns 1,
// or returns 0 when no alias has that name.
int run_alias_if_defined(CommandArgs &args);

// ---------------------------------------------------------------------------
// Argument values and keyword matching
// ---------------------------------------------------------------------------

uint8_t parse_value(char *word, int32_t *int_out, double *real_out);
int match_prefix(const char *word, const char *name);
int match_prefix_ci(const char *word, const char *name);
int match_prefix_ci_min(const char *word, const char *name, int min);
int parse_hex_or_decimal(const char *text);
void rate_times_elapsed(const char *text, double *real_out);
int random_integer_spec(const char *text);
int random_real_spec(const char *text, double *real_out);
int random_log_spec(const char *text, double *real_out);
int named_constant_value(const char *name);

extern double rate_clock_last;

// ---------------------------------------------------------------------------
// Messages and complaints
// ---------------------------------------------------------------------------

void print_message(const char *text);
void complain(const char *text);
void complain_d(const char *format, int n);
void complain_dd(const char *format, int a, int b);
void complain_s(const char *format, const char *text);
void complain_f(const char *format, double x);
void complain_at_line(const char *text, int line, const char *file);
[[noreturn]] void panic_exit(const char *reason);
void print_progress(double done, double total);
void replace_string(char **slot, const char *text);
void set_string_slot(char **slot, const char *word);
void print_string_slot(const char *text);
int ends_with_ci(const char *suffix, const char *text);
void add_suffix(const char *suffix, char *name);
int is_all_digits(const char *text);
void format_large_count(char *buffer, long long count);
void busy_wait(double seconds);

void print_message_s(const char *format, const char *text);
void print_message_d(const char *format, int n);
void print_message_f(const char *format, double x);
void print_if_verbose(const char *text);

extern FILE *record_file;
extern FILE *log_file;
extern int complaint_count;
extern char message_buffer[MESSAGE_BUFFER_SIZE];
extern char message_buffer2[MESSAGE_BUFFER_SIZE];
extern char format_buffer[MESSAGE_BUFFER_SIZE];

// ---------------------------------------------------------------------------
// Settings variables
// ---------------------------------------------------------------------------

void set_parameter(const char *name, int32_t int_value, double real_value);
int show_parameter(const char *word, const char *mode, int flag, double *value_out);
int query_parameter(const char *word, int flag, double *value_out);
void reset_parameters();

// ---------------------------------------------------------------------------
// Console services
// ---------------------------------------------------------------------------

int read_script_file(const char *name);
int run_system_command(const char *command);
int parse_on_off(uint8_t *flag, const char *word, int value, int n, const char *name);
int parse_on_off_int(int *flag, const char *word, int value, int n, const char *name);
int has_char(const char *text, int c);
int has_dot(const char *text);
int has_colon(const char *text);
void utc_date_string(char *buffer);
void set_build_tag();
void function_key_pressed(int shift, int control, int key_index);
void function_keys_init();
void record_command(const char *word1, const char *word2, int n);
void quit_command(const char *word1, int n);
void set_prompt(const char *text);
// Called by complain before a fatal exit with graphics; does nothing.
void fatal_complaint_hook();

extern char *prompt_text;
extern char *last_script_name;
extern int scripts_enabled;
extern int function_keys_quiet;
extern int reading_script;
extern char build_tag[8];
extern uint8_t hardware_accum_available;
extern int distribution_version;

constexpr double QUORVANE_VERSION = 1.0;
constexpr int QUORVANE_BUILD = 4937;

// ---------------------------------------------------------------------------
// Clocks and small routines
// ---------------------------------------------------------------------------

double elapsed_seconds();
int elapsed_milliseconds();
void wall_seconds(double *seconds);
void wall_wait(double seconds);
void format_duration(char *buffer, double seconds);
void wall_clock_text(char *buffer);
int round_to_int(double x);
double positive_mod(double a, double b);
void flatten_newlines(char *text);
int is_blank_char(int c);
int hsv_to_rgb(double *r, double *g, double *b, double hue, double saturation, double value);

// ---------------------------------------------------------------------------
// Start-up switches and exit
// ---------------------------------------------------------------------------

int quorvane_main(int argc, char **argv);
// Start-up up to the point where the program reads its first command line
// (the options, the home, the start-up scripts, the windows with graphics);
// quorvane_main then runs the input loop or the GLUT main loop.
void quorvane_start(int argc, char **argv);
[[noreturn]] void exit_program();
void check_if_redraw_needed();

extern int graphics_enabled;
extern int program_running;
extern int stdin_mode;
extern int secure_mode;
extern int echo_input;
extern int supersilent;
extern int dnop_flag;
extern int exhibit_mode;
extern int shm_enabled;
