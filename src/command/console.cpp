// Console commands and services: function keys, echo, script files,
// record files, the prompt, version, quit, the system wrapper and the
// on/off word parser.  GLinfo and glmatrix are in gl_info.cpp.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "command/command.h"
#include "command/dispatcher_actions.h"
#include "command/resources.h"
#include "command/startup.h"
#include "model/byte_order.h"
#include "model/drawing_state.h"
#include "common/process.h"
#include "model/files.h"
#include "render/render.h"

#ifndef QUORVANE_BUILD_HOST
#define QUORVANE_BUILD_HOST "unknown"
#endif

char *last_script_name = nullptr;
int scripts_enabled = 1;
int function_keys_quiet = 0;
int reading_script = 0;
int distribution_version = 0;
static const char *build_host_name = QUORVANE_BUILD_HOST;

// Refused lines after which a script is taken for a file of another kind.
static const int SCRIPT_BAD_LINE_LIMIT = 11;

// ---------------------------------------------------------------------------
// Function keys: four banks of twelve (plain, shift, control, control-shift)
// ---------------------------------------------------------------------------

// Each key keeps the origin of the line that bound it, restored when the
// key runs its line.
struct FunctionKey {
    char *command;
    int set;
    int frozen;
    LineOrigin origin;
};

static const int FUNCTION_KEY_COUNT = 48;
static FunctionKey function_keys[FUNCTION_KEY_COUNT];
static bool function_keys_made = false;

void function_keys_init()
{
    for (FunctionKey &k : function_keys) {
        if (function_keys_made && k.frozen)
            continue;
        free(k.command);
        k = FunctionKey{nullptr, 0, 0, LINE_FROM_USER};
    }
    function_keys_made = true;
}

static void run_function_key_command(const FunctionKey &key)
{
    extern int frames_since_input;
    frames_since_input = 0;
    std::string command = key.command;
    for (char &c : command)
        if (c == ':')
            c = ';';
    if (!function_keys_quiet) {
        print_message("\n");
        print_message(command.c_str());
        print_message("\n");
    }
    execute_stored_line(command.c_str(), key.origin);
    if (!function_keys_quiet)
        print_prompt();
}

void function_key_pressed(int shift, int control, int key_index)
{
    int i = key_index + 12 * shift + 24 * control;
    if (i >= 0 && i < FUNCTION_KEY_COUNT && function_keys[i].command)
        run_function_key_command(function_keys[i]);
}

// The table is made on first use.
static void function_keys_ready()
{
    if (!function_keys_made)
        function_keys_init();
}

void function_keys_silence()
{
    function_keys_quiet = 1;
}

static FunctionKey *function_key(FunctionKeyBank bank, int key)
{
    function_keys_ready();
    if (key < 1 || key > FUNCTION_KEYS_PER_BANK)
        return nullptr;
    return &function_keys[bank + key - 1];
}

void run_function_key(FunctionKeyBank bank, int key)
{
    const FunctionKey *k = function_key(bank, key);
    if (k && k->command)
        run_function_key_command(*k);
}

void list_function_key(FunctionKeyBank bank, int key)
{
    const FunctionKey *k = function_key(bank, key);
    if (!k || !k->command)
        return;
    const char *format = bank == FUNCTION_KEYS_PLAIN     ? "Function key F%d: %s"
                         : bank == FUNCTION_KEYS_SHIFT   ? "Function key shift-F%d: %s"
                         : bank == FUNCTION_KEYS_CONTROL ? "Function key control-F%d: %s"
                                                         : "Function key control-shift-F%d: %s";
    snprintf(message_buffer, sizeof message_buffer, format, key, k->command);
    print_message(message_buffer);
    if (k->frozen)
        print_message(" (frozen)");
    print_message("\n");
}

void list_function_keys(FunctionKeyBank bank)
{
    for (int key = 1; key <= FUNCTION_KEYS_PER_BANK; ++key)
        list_function_key(bank, key);
}

void freeze_function_key(FunctionKeyBank bank, int key, bool frozen)
{
    if (FunctionKey *k = function_key(bank, key))
        k->frozen = frozen ? 1 : 0;
}

void bind_function_key(FunctionKeyBank bank, int key, const char *command)
{
    FunctionKey *k = function_key(bank, key);
    if (!k)
        return;
    if (k->frozen) {
        complain("!can't do that! function key is frozen");
        return;
    }
    replace_string(&k->command, command);
    // Braces stand for double quotes, which the line could not carry.
    for (char *p = k->command; p && *p; ++p)
        if (*p == '{' || *p == '}')
            *p = '"';
    k->set = 1;
    k->origin = current_line_origin;
}

// The bank named by the word: "s", "c", "cs" or "sc"; -1 for any other.
static int bank_of(const char *word)
{
    if (strcmp(word, "s") == 0)
        return FUNCTION_KEYS_SHIFT;
    if (strcmp(word, "c") == 0)
        return FUNCTION_KEYS_CONTROL;
    if (strcmp(word, "cs") == 0 || strcmp(word, "sc") == 0)
        return FUNCTION_KEYS_CONTROL_SHIFT;
    return -1;
}

static bool key_number_in_range(int key)
{
    if (key >= 1 && key <= FUNCTION_KEYS_PER_BANK)
        return true;
    complain_d("Abominable value %d is outside valid range from 1 to 12", key);
    return false;
}

// `function sil...`, `function init`, `function exec [BANK] N`,
// `function [BANK] [N [_freeze | _thaw | WORDS...]]` (graphics only).
int function_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    int n = args.nargs;
    const char *w1 = args.words[1];
    if (n == 1 && strncmp(w1, "sil", 3) == 0) {
        function_keys_silence();
        return 1;
    }
    function_keys_ready();
    if (n == 1 && match_prefix(w1, "init")) {
        function_keys_init();
        return 1;
    }
    if ((n == 2 || n == 3) && match_prefix(w1, "exec")) {
        if (n == 2) {
            run_function_key(FUNCTION_KEYS_PLAIN, args.ints[1]);
            return 1;
        }
        int bank = bank_of(args.words[2]);
        if (bank < 0)
            complain("!Unexpectedness.");
        else
            run_function_key((FunctionKeyBank)bank, args.ints[2]);
        return 1;
    }
    int named = bank_of(w1);
    FunctionKeyBank bank = named < 0 ? FUNCTION_KEYS_PLAIN : (FunctionKeyBank)named;
    int key_word = named < 0 ? 1 : 2, first_binding = key_word + 1;
    if (n < key_word) {
        list_function_keys(bank);
        return 1;
    }
    int key = args.ints[key_word - 1];
    if (!key_number_in_range(key))
        return 1;
    if (n < first_binding) {
        list_function_key(bank, key);
        return 1;
    }
    const char *binding = args.words[first_binding];
    if (match_prefix(binding, "_freeze")) {
        freeze_function_key(bank, key, true);
        return 1;
    }
    if (match_prefix(binding, "_thaw")) {
        freeze_function_key(bank, key, false);
        return 1;
    }
    std::string command;
    for (int i = first_binding; i <= n; ++i) {
        if (i > first_binding)
            command += ' ';
        command += args.words[i];
    }
    bind_function_key(bank, key, command.c_str());
    return 1;
}

// ---------------------------------------------------------------------------
// echo, prompt
// ---------------------------------------------------------------------------

void echo_text(const char *text)
{
    if (strlen(text) >= MESSAGE_BUFFER_SIZE) {
        complain("!echo text too long");
        return;
    }
    print_message(text);
}

// `echo -f` draws the Command Window at once (a tab); otherwise the words
// joined by blanks, without a first "-n" and without the newline when the
// first word abbreviates "-n"; the word \f stands for the last script read.
int echo_action(CommandArgs &args)
{
    int n = args.nargs;
    if (n == 1 && strcmp(args.words[1], "-f") == 0) {
        echo_text("\t");
        return 1;
    }
    std::string text;
    bool first = true;
    for (int i = 1; i <= n; ++i) {
        const char *w = args.words[i];
        if (i == 1 && strcmp(w, "-n") == 0)
            continue;
        if (!first)
            text += ' ';
        first = false;
        if (strcmp(w, "\\f") == 0)
            text += last_script_name ? last_script_name : "";
        else
            text += w;
    }
    if (!match_prefix(args.words[1], "-n"))
        text += "\n";
    echo_text(text.c_str());
    return 1;
}

void set_prompt(const char *text)
{
    if (!text) {
        complain("!Needs an argument.");
        return;
    }
    replace_string(&prompt_text, text);
}

int prompt_action(CommandArgs &args)
{
    set_prompt(args.words[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// Script files
// ---------------------------------------------------------------------------

// Scripts being read through read_script_file, the outermost included.
static int script_depth = 0;

static int read_script_body(const char *name);

// A script line longer than the line buffer is refused whole: a piece of it
// run as a line could be any command.
void complain_script_line_too_long(const char *name)
{
    snprintf(format_buffer, sizeof format_buffer, "!a line of the script `%s' is longer than %d characters, not run",
             name, SCRIPT_LINE_BUFFER - 1);
    complain(format_buffer);
}

int read_script_file(const char *name)
{
    if (script_depth >= SCRIPT_DEPTH_MAX) {
        snprintf(format_buffer, sizeof format_buffer, "!scripts nested more than %d deep, not reading `%s'",
                 SCRIPT_DEPTH_MAX, name);
        complain(format_buffer);
        return 0;
    }
    ++script_depth;
    int result = read_script_body(name);
    --script_depth;
    return result;
}

static int read_script_body(const char *name)
{
    if (name[0] == '&') {
        if (name[1] == 0)
            read_script_from_folder(resource_subdir, "quorvanerc.qvs");
        else
            read_script_from_folder(preferences_folder, name + 1);
        return 1;
    }
    FILE *f;
    if (!open_file_searched(name, "r", &f))
        return 0;
    replace_string(&last_script_name, name);
    if (sv::Debug) {
        print_message("Reading input from file `");
        print_message(name);
        print_message("'.\n");
    }
    reading_script = 1;
    bad_input_lines = 0;
    char line[SCRIPT_LINE_BUFFER];
    LineRead got;
    while (scripts_enabled && program_running &&
           (got = read_bounded_line(f, line, SCRIPT_LINE_BUFFER - 1)) != LineRead::End) {
        if (got == LineRead::TooLong) {
            complain_script_line_too_long(name);
            continue;
        }
        if (!run_command_line(line))
            break;
        if (bad_input_lines >= SCRIPT_BAD_LINE_LIMIT) {
            complain("File seems to contain non-ascii characters, ignoring remainder of file.");
            break;
        }
    }
    fclose(f);
    reading_script = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// record
// ---------------------------------------------------------------------------

static char *record_file_name = nullptr;
// The file record_file writes to: it appears under its name only when it is
// closed with every write done.
static OutputFile record_output;

static bool file_exists(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

void record_open(const char *base)
{
    record_close();
    std::string name = std::string(base) + ".txt";
    for (int i = 1; file_exists(name); ++i)
        name = std::string(base) + "-" + std::to_string(i) + ".txt";
    FILE *f = output_open(record_output, name.c_str(), false, OUTPUT_FOLLOW_LINKS);
    if (!f) {
        // ELOOP: output_open complained itself.
        if (errno != ELOOP)
            complain_s("!can't open file `%s' for writing", name.c_str());
        return;
    }
    replace_string(&record_file_name, name.c_str());
    if (sv::verbose)
        print_message_s("file `%s' opened for recording information\n", name.c_str());
    char date[64];
    utc_date_string(date);
    fprintf(f, "%% recorded %s\n\n", date);
    record_file = f;
}

void record_close()
{
    if (!record_file)
        return;
    record_file = nullptr;
    if (!output_close_checked(record_output, record_file_name))
        return;
    if (sv::verbose)
        print_message_s("recorded information in file `%s'\n", record_file_name);
}

void record_command_line(const char *base, const char *line)
{
    record_open(base);
    execute_command_text(line);
    record_close();
}

// `record` closes the record file; `record NAME` records from now on;
// `record NAME LINE` records what the line prints.
int record_action(CommandArgs &args)
{
    // Running the line overwrites the command record.
    std::string base = args.words[1], line = args.words[2];
    int n = args.nargs;
    record_close();
    if (n == 0)
        return 1;
    if (n >= 3)
        complain("!extra arguments ignored");
    if (n >= 2)
        record_command_line(base.c_str(), line.c_str());
    else
        record_open(base.c_str());
    return 1;
}

// ---------------------------------------------------------------------------
// version, trough
// ---------------------------------------------------------------------------

void set_build_tag()
{
    snprintf(build_tag, sizeof build_tag, "%sv", running_on_intel() ? "Xi" : "Xp");
}

void print_version(const char *file)
{
    char line[MESSAGE_BUFFER_SIZE];
    snprintf(line, sizeof line, "%s %.3f (%s%s).\n", "Quorvane", QUORVANE_VERSION, "build 4937", build_tag);
    print_message(line);
    snprintf(line, sizeof line, "Compiled at %s, %s on %s.\n", __TIME__, __DATE__, build_host_name);
    print_message(line);
    snprintf(line, sizeof line, "%s Home Directory: %s\n", "Quorvane", resource_dir ? resource_dir : "");
    print_message(line);
    snprintf(line, sizeof line, "%s Resource Directory: %s  ", "Quorvane", resource_subdir ? resource_subdir : "");
    print_message(line);
    snprintf(line, sizeof line, "(Distribution version #%d).\n", distribution_version);
    print_message(line);
    if (file) {
        OutputFile out;
        if (open_output_searched(file, "w", out)) {
            fprintf(out.stream, "%s %.3f %s %s\n", "Quorvane", QUORVANE_VERSION, "build 4937", build_tag);
            output_close_checked(out, file);
        }
    }
}

// `version [FILE]`: the word counts only when it is an argument (the
// words of an echo file, `> FILE`, are no longer arguments).
int version_action(CommandArgs &args)
{
    print_version(args.nargs >= 1 && args.words[1][0] ? args.words[1] : nullptr);
    return 1;
}

void print_tube_trig_table()
{
    for (int i = 0; i < sv::nsegments; ++i) {
        double c, s;
        tube_trig_value(i, &c, &s);
        printf("%d: %f %f\n", i, c, s);
    }
    fflush(stdout);
}

// `trough xsect` installs the trough cross-section, `trough print` lists
// the tube's trig table; any other word does nothing.
int trough_action(CommandArgs &args)
{
    const char *w = args.words[1];
    if (match_prefix(w, "xsect"))
        install_trough_section();
    if (match_prefix(w, "print"))
        print_tube_trig_table();
    return 1;
}

// ---------------------------------------------------------------------------
// quit, system
// ---------------------------------------------------------------------------

void force_quit()
{
    repeat_running = 0;
    program_running = 0;
    exit_program();
}

// `quit`, `exit` and `stop` stop the reader (the dispatcher returns 0);
// with the one word force they end the program at once.
int quit_action(CommandArgs &args)
{
    if (args.nargs == 1 && match_prefix(args.words[1], "force")) {
        // Ending the program closes its windows and the user's open files
        // and takes the user's later lines: a loaded file's line does not.
        std::string what = std::string(running_command_name ? running_command_name : "quit") + " force";
        if (confinement_refuses(REACH_WINDOWS, what.c_str()))
            return 1;
        force_quit();
    }
    return 0;
}

void fatal_complaint_hook()
{
}

int run_system_command(const char *command)
{
    if (outside_programs_refused())
        return -1;
    if (sv::Debug) {
        print_message("-->");
        print_message(command);
        print_message("<--\n");
    }
    fflush(stdout);
    process_starting(command);
    int r = system(command);
    if (r == -1) {
        complain("!system() returned error code");
        return -1;
    }
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "system() returned %d\n", r);
        print_message(message_buffer);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Small argument routines
// ---------------------------------------------------------------------------

static int on_off_word(int current, const char *word, int value, int *result)
{
    if (match_prefix(word, "toggle"))
        *result = !current;
    else if (match_prefix(word, "enabled") || match_prefix(word, "on"))
        *result = 1;
    else if (match_prefix(word, "disabled") || match_prefix(word, "off"))
        *result = 0;
    else if (isalpha((unsigned char)word[0]))
        return 0;
    else
        *result = value != 0;
    return 1;
}

int parse_on_off_int(int *flag, const char *word, int value, int n, const char *name)
{
    if (n >= 2) {
        int v;
        if (!on_off_word(*flag, word, value, &v))
            return 0;
        *flag = v;
    }
    print_message_s("%s is ", name);
    print_message(*flag ? "on\n" : "off\n");
    return 1;
}

int parse_on_off(uint8_t *flag, const char *word, int value, int n, const char *name)
{
    int f = *flag;
    int r = parse_on_off_int(&f, word, value, n, name);
    *flag = (uint8_t)f;
    return r;
}

int has_char(const char *text, int c)
{
    return strchr(text, c) != nullptr && c != 0;
}

int has_dot(const char *text)
{
    return has_char(text, '.');
}

int has_colon(const char *text)
{
    return has_char(text, ':');
}
