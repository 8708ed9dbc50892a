// Running command lines from any floor.
//
// The executor (command/executor.cpp) sits on the top floor, above every
// subsystem whose commands it dispatches; code on the floors below runs a
// line through these routines, which hand it to the executor that start-up
// connects (command/connect.cpp).  Until then a line does nothing and
// counts as run (1).
#pragma once

// The executor: runs one command line in place (the buffer is modified);
// 0 when the line asks the program to stop, otherwise 1.
extern int (*line_executor)(char *line);

// Executes the line in place (the buffer is modified).
int run_command_line(char *line);
// The same with `silent` on while it runs.
int execute_silently(char *line);
// The format filled with n (twice, for formats that name it twice).
int execute_command_d(const char *format, int n);
// Copies the text into a buffer of its own and executes that.
int execute_command_text(const char *text);
// Runs a line that was kept to run later (a timed event, a key binding, an
// idle line, ...).  Every such store records whether secure mode was on
// when the line was given; a line given in secure mode (by a loaded file's
// command section, say) runs in secure mode, whatever the mode is now.
int execute_stored_line(const char *text, int secure);
