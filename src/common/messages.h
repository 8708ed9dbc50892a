// Messages and complaints: the one output routine and the error path.
//
// Every text the program shows goes through print_message, which copies it
// to the record file (always), then, unless output is silenced, to the
// redirection file of the current command, the log file and finally the
// Command Window (with graphics, once it exists) or standard output.
// complain() marks and counts errors and warnings; an error is a text that
// starts with '!'.
//
// Types
//   MessageWindow   the Command Window's side of print_message and of the
//                   fatal complaint, filled at start-up
#pragma once

#include <cstdio>

constexpr int MESSAGE_BUFFER_SIZE = 800;

// ---------------------------------------------------------------------------
// Output and complaints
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

void print_message_s(const char *format, const char *text);
void print_message_d(const char *format, int n);
void print_message_f(const char *format, double x);
void print_if_verbose(const char *text);
// Prints the prompt after a line run by a button or a key, unless the
// last text printed is already the prompt.
void print_prompt();
// Whether the last text printed is the prompt of print_prompt: the echo of
// the next typed line then carries on from it instead of printing a second
// prompt.
bool prompt_shown_last();

extern FILE *record_file;
extern FILE *log_file;
// The redirection file of the command being dispatched (`>` and `echo -f`
// forms), or null.
extern FILE *echo_file;
extern int complaint_count;
extern char message_buffer[MESSAGE_BUFFER_SIZE];
extern char message_buffer2[MESSAGE_BUFFER_SIZE];
extern char format_buffer[MESSAGE_BUFFER_SIZE];

// The alert routine (also the `alert` command): a dialog's text and the
// labels of its two answers.  A question (answer1 "OK", answer2 another
// label) complains the text as it is and returns 1, as if OK were chosen;
// a notice complains "!ALERT: %s" and returns 0.
int show_alert(const char *text, const char *answer1, const char *answer2);
// "!Incorrect usage of `WORD' command".
void incorrect_usage(const char *command_word);

// ---------------------------------------------------------------------------
// The Command Window's side
// ---------------------------------------------------------------------------

// The view code fills the window slots (render/command_window.cpp) and the
// console the fatal slot, at start-up (command/connect.cpp).  Until then
// every message goes to standard output and a fatal complaint calls no
// slot.
struct MessageWindow {
    // 1 while the Command Window exists and can take text.
    int (*available)();
    void (*print)(const char *text);
    // Called before a fatal exit with graphics.
    void (*before_fatal_exit)();
};
extern MessageWindow message_window;

// ---------------------------------------------------------------------------
// Small text routines
// ---------------------------------------------------------------------------

void replace_string(char **slot, const char *text);
void set_string_slot(char **slot, const char *word);
void print_string_slot(const char *text);
int ends_with_ci(const char *suffix, const char *text);
void add_suffix(const char *suffix, char *name);
int is_all_digits(const char *text);
void format_large_count(char *buffer, long long count);
void busy_wait(double seconds);
