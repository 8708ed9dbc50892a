// The program side of the constructor protocol, shared by every
// constructor program.
//
// A constructor is started by the main program's `construct` runner as
//
//   PROGRAM  TEMPBASE  PASS  WORD...
//
// (argv[0] the program, argv[1] the temporary base, argv[2] the pass
// number, argv[3] on the launch line's own words).  It answers with a
// reply on standard output: the header line "% Quorvane" first, then one
// command line of the main program per line, or directives ("% run
// again", "% no temp files").  The runner reads at most
// CONSTRUCTOR_LINE_MAX characters a line, so no reply line is longer.
// Diagnostics go to standard error.  A fatal condition is reported by the
// program's own error script (cons_set_error_script), which ends the run.
#pragma once

#include <cstdio>
#include <string>

// The longest reply line the runner reads whole.
constexpr int CONSTRUCTOR_LINE_MAX = 554;

// The launch words of this run.
extern int cons_argc;
extern char **cons_argv;
// argv[1] and argv[2]: the temporary base ("" when missing) and the pass.
extern const char *cons_base;
extern int cons_pass;

// Reads the base and the pass of the argument vector.
void cons_begin(int argc, char **argv);

// Plain decimal conversion: a leading optionally signed number, anything
// else converts to 0; values beyond 32 bits are clamped.
int cons_decimal(const char *word);

// True when the word equals base + version; otherwise the caller's
// version (the word minus the base) goes to *caller_version.
bool cons_handshake_ok(const char *word, int base, int version, int *caller_version);

// ---------------------------------------------------------------------------
// Writing the reply
// ---------------------------------------------------------------------------

// Writes the header "% Quorvane" unless it has been written already.
void cons_header();
bool cons_header_written();
// One reply line (the header first when it has not been written); a line
// longer than CONSTRUCTOR_LINE_MAX ends the run through the error script.
void cons_line(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The same into a file of the program's own (a script the reply names).
void cons_file_line(FILE *f, const char *format, ...) __attribute__((format(printf, 2, 3)));
void cons_run_again();
void cons_no_temp_files();

// The text made safe for a reply line: control characters, double quotes
// and ';' (which would end a command or a quoted word, or start another
// command) become '?'.
std::string cons_safe_text(const char *text);
// True when the path can stand inside double quotes in a reply line.
bool cons_quotable(const char *text);

// Writes "TITLE" and one "%d: %s" line per argument (number, word) to
// standard error; the title line ends with a newline.
void cons_write_arguments(const char *title, const char *line_format);

// ---------------------------------------------------------------------------
// Fatal errors
// ---------------------------------------------------------------------------

// The program's error script: writes its lines for the message and ends
// the run with the program's status.
using ConsErrorScript = void (*)(const char *message);
void cons_set_error_script(ConsErrorScript script);

// The source file (without folders) and line of the last cons_fail.
extern const char *cons_fail_file;
extern int cons_fail_line;

// Formats the message and runs the error script; never returns.
[[noreturn]] void cons_fail_at(const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
#define CONS_FAIL(...) cons_fail_at(__FILE__, __LINE__, __VA_ARGS__)
