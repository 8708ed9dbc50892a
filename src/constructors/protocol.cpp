// The shared protocol unit of the constructor programs (see protocol.h).
#include "constructors/protocol.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Launch state shared by the whole program and filled in by cons_begin. The pointers refer
// straight into argv, with no copy made, so that array must stay in place while they are used.
int cons_argc = 0;
char **cons_argv = nullptr;
const char *cons_base = "";
int cons_pass = 0;
const char *cons_fail_file = "";
int cons_fail_line = 0;

static bool header_written = false;
static ConsErrorScript error_script = nullptr;

void cons_begin(int argc, char **argv)
{
    cons_argc = argc;
    cons_argv = argv;
    cons_base = argc > 1 ? argv[1] : "";
    cons_pass = argc > 2 ? cons_decimal(argv[2]) : 0;
    header_written = false;
}

int cons_decimal(const char *word)
{
    // A number followed by other text keeps its leading part, so "12ab" gives 12 and "ab" gives 0.
    if (!word)
        return 0;
    errno = 0;
    // strtoll saturates on overflow, so even a word too long for 64 bits still reaches the clamps
    // below.
    long long v = strtoll(word, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

bool cons_handshake_ok(const char *word, int base, int version, int *caller_version)
{
    long long number = cons_decimal(word);
    if (number == (long long)base + version)
        return true;
    // The subtraction is done in 64 bits so that it cannot overflow before clamping. With base
    // 1000 and version 3, the word "1005" stores 5; on a match *caller_version is left untouched.
    long long difference = number - base;
    if (difference > INT_MAX)
        difference = INT_MAX;
    if (difference < INT_MIN)
        difference = INT_MIN;
    *caller_version = (int)difference;
    return false;
}

void cons_header()
{
    if (header_written)
        return;
    header_written = true;
    fputs("% Quorvane\n", stdout);
}

bool cons_header_written()
{
    return header_written;
}

// Formats one line; a line the runner would split is refused.
static std::string format_line(const char *format, va_list ap)
{
    char buffer[CONSTRUCTOR_LINE_MAX + 2];
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0)
        n = 0;
    // vsnprintf returns the full length even when it truncates, so an overlong line is caught
    // here; 554 characters still fit with their terminator.
    if (n > CONSTRUCTOR_LINE_MAX)
        CONS_FAIL("reply line of %d characters is too long", n);
    return std::string(buffer, n);
}

void cons_line(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string line = format_line(format, ap);
    va_end(ap);
    // The header comes after formatting, so a refused line has written nothing itself.
    cons_header();
    line += '\n';
    fputs(line.c_str(), stdout);
}

void cons_file_line(FILE *f, const char *format, ...)
{
    if (!f)
        return;
    va_list ap;
    va_start(ap, format);
    std::string line = format_line(format, ap);
    va_end(ap);
    line += '\n';
    fputs(line.c_str(), f);
}

void cons_run_again()
{
    cons_line("%% run again");
}

void cons_no_temp_files()
{
    cons_line("%% no temp files");
}

std::string cons_safe_text(const char *text)
{
    std::string s = text ? text : "";
    // The cast keeps bytes from 0x80 up, as in UTF-8 text; as signed chars they would be negative
    // and become '?'.
    for (char &c : s)
        if ((unsigned char)c < 0x20 || c == 0x7f || c == '"' || c == ';')
            c = '?';
    return s;
}

bool cons_quotable(const char *text)
{
    // Unlike cons_safe_text, this accepts ';' and needs a non-null text.
    for (const char *p = text; *p; ++p)
        if ((unsigned char)*p < 0x20 || *p == 0x7f || *p == '"')
            return false;
    return true;
}

void cons_write_arguments(const char *title, const char *line_format)
{
    fprintf(stderr, "%s\n", title);
    // line_format must take an int and then a string, in that order.
    for (int i = 0; i < cons_argc; ++i)
        fprintf(stderr, line_format, i, cons_argv[i]);
}

void cons_set_error_script(ConsErrorScript script)
{
    error_script = script;
}

void cons_fail_at(const char *file, int line, const char *format, ...)
{
    const char *slash = strrchr(file, '/');
    cons_fail_file = slash ? slash + 1 : file;
    cons_fail_line = line;
    char message[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(message, sizeof message, format, ap);
    va_end(ap);
    // A failure while the error script writes (a line too long) must not
    // run the script again.
    static bool failing = false;
    if (error_script && !failing) {
        // Cleared again should the script leave by an exception (a test
        // harness that keeps running after a fatal error).
        struct Clear {
            ~Clear() { failing = false; }
        } clear;
        failing = true;
        error_script(message);
    }
    // Reached when no script is set, when the script returns, or when it fails itself.
    fprintf(stderr, "%s\n", message);
    fflush(stdout);
    exit(1022);
}
