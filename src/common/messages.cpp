// Messages and complaints: the one output routine and the error path.
//
// Every text the program shows goes through print_message, which copies it
// to the record file (always), then, unless output is silenced, to the
// redirection file of the current command, the log file and finally the
// Command Window (with graphics) or standard output.  complain() marks and
// counts errors and warnings; an error is a text that starts with '!'.
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "common/messages.h"

#include "common/clocks.h"
#include "common/output_files.h"
#include "common/line_runner.h"
#include "common/settings.h"
#include "common/switches.h"
#include "common/values.h"
#include "common/process.h"

FILE *record_file = nullptr;
FILE *log_file = nullptr;
FILE *echo_file = nullptr;
MessageWindow message_window = {nullptr, nullptr, nullptr};
int complaint_count = 0;
char message_buffer[MESSAGE_BUFFER_SIZE];
char message_buffer2[MESSAGE_BUFFER_SIZE];
char format_buffer[MESSAGE_BUFFER_SIZE];

// The first characters (at most 9) of earlier complaints, for dropping
// repeated warnings.
static char last_complaint_start[12];

// Set by print_prompt, cleared by every other text printed (the record
// file, which takes every text, silenced or not, then reads as shown).
static bool prompt_is_last = false;

void print_message(const char *text)
{
    if (!text)
        return;
    if (*text)
        prompt_is_last = false;
    if (record_file)
        fputs(text, record_file);
    if (sv::silent || supersilent)
        return;
    if (echo_file)
        fputs(text, echo_file);
    if (log_file)
        fputs(text, log_file);
    if (graphics_enabled && message_window.available && message_window.available())
        message_window.print(text);
    else {
        fputs(text, stdout);
        fflush(stdout);
    }
}

void print_prompt()
{
    if (!prompt_text || !*prompt_text || prompt_is_last)
        return;
    print_message(prompt_text);
    prompt_is_last = true;
}

bool prompt_shown_last()
{
    return prompt_is_last;
}

static const char PANIC_FILE_NAME[] = "Quorvane-panic-exit.txt";

// Writes the panic file "Quorvane-panic-exit.txt" with the message and the
// local time.
static void write_panic_file(const char *text)
{
    time_t now = time(nullptr);
    char when[64];
    snprintf(when, sizeof when, "%s", ctime(&now));
    size_t n = strlen(when);
    if (n > 0 && when[n - 1] == '\n')
        when[--n] = 0;
    for (char *p = when; *p; ++p)
        if (*p == '\n')
            *p = ' ';
    // Quiet: a complaint here would panic again.  The fixed name is never
    // written through a link planted in the folder.
    std::string contents = std::string("Quorvane exited with fatal error:\n") + text + "\nat " + when + "\n";
    output_write_text(PANIC_FILE_NAME, contents, OUTPUT_FIXED_NAME | OUTPUT_QUIET);
}

void complain(const char *text)
{
    if (!text)
        return;
    bool is_error = text[0] == '!';
    if (sv::duc && is_error) {
        std::string fatal = std::string("\n\n *** Fatal mistake: `") + (text + 1) + "'\n     I'm outa here!!\n\n";
        fputs(fatal.c_str(), stderr);
        fflush(stderr);
        print_message(fatal.c_str());
        write_panic_file(text + 1);
        if (graphics_enabled) {
            if (message_window.before_fatal_exit)
                message_window.before_fatal_exit();
            char line[] = "echo -f";
            run_command_line(line);
            sleep(3);
        }
        fflush(stdout);
        process_exit(1022);
    }
    if (exhibit_mode)
        return;
    ++complaint_count;
    int n = (int)strlen(text);
    int k = (n < 10 ? n : 10) - 1;
    bool repeat = n < 2 || strncmp(text, last_complaint_start, k) == 0;
    if (sv::Debug == 64387)
        fprintf(stderr, "Error: %s\n", text);
    if (!repeat || is_error) {
        print_message(" *** ");
        print_message(is_error ? text + 1 : text);
        print_message("\n");
    }
    if (n >= 2)
        memcpy(last_complaint_start, text, k);
}

// The printf-style wrappers below: the format filled with the values, in
// format_buffer.
static const char *formatted(const char *format, ...)
{
    va_list values;
    va_start(values, format);
    vsnprintf(format_buffer, sizeof format_buffer, format, values);
    va_end(values);
    return format_buffer;
}

// The value goes in twice, for the formats that name it twice.
void complain_d(const char *format, int n)
{
    complain(formatted(format, n, n));
}

void complain_dd(const char *format, int a, int b)
{
    complain(formatted(format, a, b));
}

void complain_s(const char *format, const char *text)
{
    complain(formatted(format, text));
}

void complain_f(const char *format, double x)
{
    complain(formatted(format, x));
}

void complain_at_line(const char *text, int line, const char *file)
{
    std::string s = std::string(text) + "\n         Line " + std::to_string(line) + " in file " + file;
    complain(s.c_str());
}

void panic_exit(const char *reason)
{
    sv::silent = 0;
    print_message("    ****** Panic exit!  (reason: ");
    print_message(reason);
    print_message(") ******\n\n\n");
    fflush(stdout);
    process_exit(1022);
}

void print_progress(double done, double total)
{
    if (total > 0)
        print_message_f("- %.0f%% \t", 100.0 * done / total);
}

void replace_string(char **slot, const char *text)
{
    free(*slot);
    *slot = nullptr;
    if (text) {
        size_t n = strlen(text);
        *slot = (char *)calloc(n + 3, 1);
        if (*slot)
            memcpy(*slot, text, n);
    }
}

void set_string_slot(char **slot, const char *word)
{
    replace_string(slot, match_prefix(word, "none") ? nullptr : word);
}

void print_string_slot(const char *text)
{
    print_message(text ? text : "<< none >>");
    print_message("\n");
}

int ends_with_ci(const char *suffix, const char *text)
{
    size_t ns = strlen(suffix), nt = strlen(text);
    if (ns > nt)
        return 0;
    return strcasecmp(text + nt - ns, suffix) == 0;
}

void add_suffix(const char *suffix, char *name)
{
    if (!ends_with_ci(suffix, name))
        strcat(name, suffix);
}

int is_all_digits(const char *text)
{
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
        if (*p >= 128 || !isdigit(*p))
            return 0;
    return 1;
}

void format_large_count(char *buffer, long long count)
{
    double c = (double)count;
    if (count <= 999999)
        sprintf(buffer, "%.0fk", c / 1000);
    else if (count <= 9999999)
        sprintf(buffer, "%.2fM", c / 1e6);
    else if (count <= 99999999)
        sprintf(buffer, "%.1fM", c / 1e6);
    else if (count < 1000000000LL)
        sprintf(buffer, "%.0fM", c / 1e6);
    else
        sprintf(buffer, "%.3fG", c / 1e9);
}

void busy_wait(double seconds)
{
    if (!graphics_enabled)
        return;
    int start = elapsed_milliseconds();
    int until = start + (int)(seconds * 1000);
    while (elapsed_milliseconds() < until) {
    }
}

void print_message_s(const char *format, const char *text)
{
    print_message(formatted(format, text));
}

void print_message_d(const char *format, int n)
{
    print_message(formatted(format, n));
}

void print_message_f(const char *format, double x)
{
    print_message(formatted(format, x));
}

void print_if_verbose(const char *text)
{
    if (sv::verbose)
        print_message(text);
}
