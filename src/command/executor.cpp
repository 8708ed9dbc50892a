// The command-line executor: line forms, splitting and values.
//
// Line forms, tested in this order on the line with its trailing control
// bytes removed:
//   .cmd        a shell command (refused in secure mode and on a loaded
//               file's lines)
//   #N cmd      cmd executed N times
//   <file       a script file read line by line
//   a ; b       both parts executed (';' and '%' inside quotes are text)
//   name = v    an assignment to a settings variable (also += -= *= /=)
//   cmd args    split into CommandArgs and dispatched
// "Quote" is the double-quote character and "blank" the space; a tab is
// not a blank.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "command/command.h"
#include "model/colour.h"
#include "model/snapshot.h"
#include "panel/panel.h"

CommandArgs command_args;
int bad_input_lines = 0;
int repeat_running = 0;

// Set by word_start when the word it found begins with a quote.
static int word_was_quoted = 0;

void strip_trailing_controls(char *text)
{
    size_t n = strlen(text);
    while (n > 0 && (signed char)text[n - 1] < 14)
        text[--n] = 0;
}

void cut_at_control(char *text)
{
    for (char *p = text; *p; ++p)
        if ((signed char)*p < 14) {
            *p = 0;
            return;
        }
}

int word_start(const char *line, int position)
{
    word_was_quoted = 0;
    while (line[position] == ' ')
        ++position;
    if (line[position] == '"') {
        word_was_quoted = 1;
        ++position;
    }
    return position;
}

int word_end(const char *line, int position)
{
    if (word_was_quoted) {
        while (line[position] && line[position] != '\n' && line[position] != '"')
            ++position;
    } else {
        while (line[position] && line[position] != '\n' && line[position] != ' ')
            ++position;
    }
    return position;
}

void copy_span(const char *line, char *buffer, int first, int last)
{
    int n = last - first + 1;
    if (n < 0)
        n = 0;
    memcpy(buffer, line + first, n);
    buffer[n] = 0;
}

// Takes one word from the line at the position into the slot; returns the
// position after the word (after its closing quote), or -1 when the word is
// too long for a slot.
static int take_word(const char *line, int position, char *slot)
{
    int s = word_start(line, position);
    bool quoted = word_was_quoted;
    int e = word_end(line, s);
    if (e - s > MAX_WORD_LENGTH)
        return -1;
    copy_span(line, slot, s, e - 1);
    if (quoted && line[e] == '"')
        ++e;
    return e;
}

// The largest count of a repetition: what an int holds.
static constexpr long long REPEAT_COUNT_MAX = INT_MAX;

static void run_repetition(const char *line)
{
    // Read as "%d" reads it (blanks, a sign, digits), but a count an int
    // cannot hold is refused instead of wrapping into some other count.
    const char *digits = line + 1;
    while (isspace((unsigned char)*digits))
        ++digits;
    char *end = nullptr;
    errno = 0;
    long long wide = strtoll(digits, &end, 10);
    if (end == digits)
        return;
    if (errno == ERANGE || wide < 0 || wide > REPEAT_COUNT_MAX) {
        std::string word(digits, (size_t)(end - digits));
        snprintf(message_buffer, sizeof message_buffer, "!Repeat count `%s' is outside 0 to %lld, ignoring.",
                 word.c_str(), REPEAT_COUNT_MAX);
        complain(message_buffer);
        return;
    }
    int count = (int)wide;
    if (graphics_enabled && count >= 10000001) {
        snprintf(message_buffer, sizeof message_buffer, "Repeat count too large (%d), ignoring.", count);
        complain(message_buffer);
        return;
    }
    if (count <= 0)
        return;
    int s = word_start(line, 1);
    int e = word_end(line, s);
    if (line[e] == 0)
        return;
    std::string command(line + e + 1);
    if (sv::verbose) {
        std::string note = "Repeating " + std::to_string(count) + " times: >" + command + "<\n";
        print_message(note.c_str());
    }
    repeat_running = 1;
    for (int i = 0; i < count; ++i) {
        std::string copy = command;
        execute_command_line(copy.data());
        if (!program_running || !repeat_running)
            break;
    }
}

static void run_script_line(const char *line)
{
    char name[WORD_SLOT];
    if (take_word(line, 1, name) < 0) {
        complain("!Error on command line!");
        return;
    }
    read_script_file(name);
}

// Sets the packed `background` colour from a colour specification.
static void set_background_from_spec(const char *spec)
{
    int r, g, b, a;
    if (parse_colour_spec(spec, &r, &g, &b, &a, nullptr, nullptr, nullptr, nullptr, nullptr))
        sv::background = (int32_t)((unsigned)a << 24 | (unsigned)b << 16 | (unsigned)g << 8 | (unsigned)r);
}

static void run_assignment(char *line, int length, int e)
{
    CommandArgs &args = command_args;
    char op = e > 0 ? line[e - 1] : 0;
    bool has_op = op == '+' || op == '-' || op == '*' || op == '/';
    if (e + 1 >= length) {
        complain("error setting parameter");
        return;
    }
    memset(args.ints, 0, sizeof args.ints);
    memset(args.reals, 0, sizeof args.reals);
    args.words[0][0] = args.words[1][0] = 0;

    if (has_op)
        line[e - 1] = ' ';
    line[e] = 0;
    int name_end = take_word(line, 0, args.words[0]);
    line[e] = '=';
    if (has_op)
        line[e - 1] = op;
    if (name_end < 0 || take_word(line, e + 1, args.words[1]) < 0) {
        complain("!Error on command line!");
        return;
    }
    // A value word is a number (nan and inf reach set_parameter, which
    // refuses them), or a colour for `background'; a word refused while it
    // was read, or any other word, sets nothing.
    const int refused_before = value_words_refused;
    const uint8_t kind = parse_setting_value(args.words[1], &args.ints[0], &args.reals[0]);
    if (value_words_refused != refused_before)
        return;
    size_t n = strlen(args.words[0]);
    const bool background = n >= 1 && n <= 10 && match_prefix(args.words[0], "background");
    if (!is_number_kind(kind) && std::isfinite(args.reals[0]) && !background) {
        complain_s("!`%s' is not a number", args.words[1]);
        return;
    }

    if (has_op) {
        double current = 0.0, value = args.reals[0], result = 0.0;
        query_parameter(args.words[0], &current);
        switch (op) {
        case '+': result = value + current; break;
        case '-': result = current - value; break;
        case '*': result = value * current; break;
        case '/':
            if (value == 0.0) {
                complain("!can't divide by zero");
                return;
            }
            result = current / value;
            break;
        }
        args.reals[0] = result;
        args.ints[0] = round_to_int(result);
    }
    if (!set_parameter(args.words[0], args.ints[0], args.reals[0]))
        return;

    if (background)
        set_background_from_spec(args.words[1]);
}

// Step 9: the index of the '=' of an assignment, or -1.
static int find_assignment(const char *line, int length)
{
    int limit = length < 20 ? length : 20;
    int breaks = 0;
    for (int i = 1; i < limit; ++i) {
        char c = line[i], prev = line[i - 1];
        if ((c == ' ' || c == '=') && prev != ' ') {
            if (++breaks >= 2)
                return -1;
        }
        if (c == '=')
            return i;
    }
    return -1;
}

static int split_and_dispatch(char *line, int length)
{
    CommandArgs &args = command_args;
    memset(args.ints, 0, sizeof args.ints);
    memset(args.reals, 0, sizeof args.reals);
    memset(args.kinds, 0, sizeof args.kinds);
    args.nargs = 0;
    for (auto &w : args.words)
        w[0] = 0;

    int count = 0, pos = 0;
    while (pos < length) {
        int s = word_start(line, pos);
        bool quoted = word_was_quoted;
        int e = word_end(line, s);
        if (count == MAX_WORDS) {
            snprintf(message_buffer, sizeof message_buffer, "!Tooo many arguments! Maximum is %d.", MAX_ARGS);
            complain(message_buffer);
            return 1;
        }
        if (e - s >= MAX_WORD_LENGTH + 1) {
            complain("!Error on command line!");
            return 1;
        }
        copy_span(line, args.words[count], s, e - 1);
        ++count;
        pos = e;
        if (quoted && line[pos] == '"')
            ++pos;
    }
    if (count > 0 && args.words[count - 1][0] == 0)
        --count;
    args.nargs = count > 0 ? count - 1 : 0;

    // A word refused while its value was read (1e400, \cnosuch) stops the
    // line: its command would otherwise run with a 0 in the word's place.
    const int refused_before = value_words_refused;
    for (int i = 0; i < args.nargs; ++i) {
        char *w = args.words[i + 1];
        args.kinds[i] = parse_value(w, &args.ints[i], &args.reals[i]);
        if (w[0] == '\\') {
            if (args.kinds[i] == KIND_REAL)
                snprintf(w, WORD_SLOT, "%f", args.reals[i]);
            else if (args.kinds[i] == KIND_INTEGER)
                snprintf(w, WORD_SLOT, "%d", args.ints[i]);
        }
    }
    if (value_words_refused != refused_before)
        return 1;
    return dispatch_command(args);
}

int execute_command_line(char *line)
{
    strip_trailing_controls(line);
    int n = (int)strlen(line);

    int probe = n < 10 ? n : 10;
    for (int i = 0; i < probe; ++i) {
        if ((unsigned char)line[i] >= 128) {
            if (line[0] == '%')
                return 1;
            complain("!Input line contains non-ascii characters.");
            fprintf(stderr, "bad input line: %s\n", line);
            fflush(stderr);
            if (bad_input_lines++ >= 41)
                panic_exit("too many bad input lines");
            return 1;
        }
    }

    if (line[0] == '.') {
        if (!outside_programs_refused())
            run_system_command(line + 1);
        return 1;
    }
    if (line[0] == '#') {
        run_repetition(line);
        return 1;
    }
    if (line[0] == '<') {
        run_script_line(line);
        return 1;
    }

    if (echo_input) {
        print_message(line);
        print_message("\n");
    }
    if (n == 0)
        return 1;

    // Comments and separators.
    bool in_quotes = false, has_text = false;
    for (int i = 0; line[i]; ++i) {
        char c = line[i];
        if (c == '\n') {
            line[i] = 0;
            break;
        }
        if (c == '"') {
            in_quotes = !in_quotes;
            continue;
        }
        if (!in_quotes && c == '%') {
            line[i] = 0;
            break;
        }
        if (!in_quotes && c == ';') {
            line[i] = 0;
            if (sv::Debug) {
                snprintf(message_buffer, sizeof message_buffer, "Executing >%s<\n", line);
                print_message(message_buffer);
            }
            execute_command_line(line);
            line[i] = ';';
            char *rest = line + i + 1;
            if (sv::Debug) {
                snprintf(message_buffer, sizeof message_buffer, "Executing >%s<\n", rest);
                print_message(message_buffer);
            }
            execute_command_line(rest);
            return 1;
        }
        if (c != ' ')
            has_text = true;
    }
    if (!has_text)
        return 1;

    int length = (int)strlen(line);
    int e = find_assignment(line, length);
    if (e >= 0) {
        run_assignment(line, length, e);
        return 1;
    }
    return split_and_dispatch(line, length);
}

int read_command_line(char *buffer, FILE *stream, int show_prompt)
{
    for (;;) {
        if (show_prompt && prompt_text)
            print_message(prompt_text);
        const LineRead got = read_bounded_line(stream, buffer, STDIN_LINE_BUFFER - 1);
        if (got != LineRead::TooLong)
            return got == LineRead::Fits;
        // Refused whole: a piece of it run as a line could be any command
        // (the words after a ';' past the limit, say).
        complain_d("!a line of standard input is longer than %d characters, not run", STDIN_LINE_BUFFER - 1);
    }
}

void stdin_command_loop()
{
    char buffer[STDIN_LINE_BUFFER];
    for (;;) {
        if (!read_command_line(buffer, stdin, 1)) {
            if (dnop_flag) {
                // Waiting at the end of input: keep executing "nop" without
                // spinning the processor.
                usleep(100000);
                clearerr(stdin);
                strcpy(buffer, "nop");
            } else
                strcpy(buffer, "stop");
        }
        // Each line is one user action: it may leave one undo point.
        undo_armed = 1;
        if (!execute_command_line(buffer))
            return;
    }
}
