// Console commands and services: function keys, echo, script files,
// record files, the prompt, version and GL information, quit, the system
// wrapper and the on/off word parser.
#include <cctype>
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
#include "common/byte_order.h"
#include "common/process.h"
#include "model/files.h"
#include "render/render.h"

#ifndef QUORVANE_BUILD_HOST
#define QUORVANE_BUILD_HOST "unknown"
#endif

char *prompt_text = nullptr;
char *last_script_name = nullptr;
int scripts_enabled = 1;
int function_keys_quiet = 0;
int reading_script = 0;
char build_tag[8] = "";
uint8_t hardware_accum_available = 0;
int distribution_version = 0;
static const char *build_host_name = QUORVANE_BUILD_HOST;

// Every message ends on the Command Window or standard output; the lines a
// script may hold.
static const int SCRIPT_LINE_BUFFER = 280;
static const int SCRIPT_BAD_LINE_LIMIT = 11;

// ---------------------------------------------------------------------------
// Function keys: four banks of twelve (plain, shift, control, control-shift)
// ---------------------------------------------------------------------------

// A key bound while secure mode was on (by a loaded file's command section,
// say) runs its line in secure mode.
struct FunctionKey {
    char *command;
    int set;
    int frozen;
    int secure;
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
        k = FunctionKey{nullptr, 0, 0, 0};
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
    int was_secure = secure_mode;
    if (key.secure)
        secure_mode = 1;
    execute_command_line(command.data());
    secure_mode = was_secure;
    if (!function_keys_quiet && prompt_text)
        print_message(prompt_text);
}

void function_key_pressed(int shift, int control, int key_index)
{
    int i = key_index + 12 * shift + 24 * control;
    if (i >= 0 && i < FUNCTION_KEY_COUNT && function_keys[i].command)
        run_function_key_command(function_keys[i]);
}

static int bank_of(const char *word)
{
    if (strcmp(word, "s") == 0)
        return 12;
    if (strcmp(word, "c") == 0)
        return 24;
    if (strcmp(word, "cs") == 0 || strcmp(word, "sc") == 0)
        return 36;
    return -1;
}

static void list_function_key(int bank, int key)
{
    const FunctionKey &k = function_keys[bank + key - 1];
    if (!k.command)
        return;
    const char *format = bank == 0    ? "Function key F%d: %s"
                         : bank == 12 ? "Function key shift-F%d: %s"
                         : bank == 24 ? "Function key control-F%d: %s"
                                      : "Function key control-shift-F%d: %s";
    snprintf(message_buffer, sizeof message_buffer, format, key, k.command);
    print_message(message_buffer);
    if (k.frozen)
        print_message(" (frozen)");
    print_message("\n");
}

int function_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    int n = args.nargs;
    const char *w1 = args.words[1];
    if (n == 1 && strncmp(w1, "sil", 3) == 0) {
        function_keys_quiet = 1;
        return 1;
    }
    if (!function_keys_made)
        function_keys_init();
    if (n == 1 && match_prefix(w1, "init")) {
        function_keys_init();
        return 1;
    }
    if ((n == 2 || n == 3) && match_prefix(w1, "exec")) {
        int bank = 0, key;
        if (n == 2)
            key = args.ints[1];
        else {
            bank = bank_of(args.words[2]);
            if (bank < 0) {
                complain("!Unexpectedness.");
                return 1;
            }
            key = args.ints[2];
        }
        if (key >= 1 && key <= 12 && function_keys[bank + key - 1].command)
            run_function_key_command(function_keys[bank + key - 1]);
        return 1;
    }
    int bank = bank_of(w1), key_word, first_binding;
    if (bank >= 0)
        key_word = 2;
    else
        bank = 0, key_word = 1;
    first_binding = key_word + 1;
    if (n < first_binding) {
        if (n < key_word) {
            for (int k = 1; k <= 12; ++k)
                list_function_key(bank, k);
            return 1;
        }
        int key = args.ints[key_word - 1];
        if (key < 1 || key > 12) {
            complain_d("Abominable value %d is outside valid range from 1 to 12", key);
            return 1;
        }
        list_function_key(bank, key);
        return 1;
    }
    int key = args.ints[key_word - 1];
    if (key < 1 || key > 12) {
        complain_d("Abominable value %d is outside valid range from 1 to 12", key);
        return 1;
    }
    FunctionKey &k = function_keys[bank + key - 1];
    const char *binding = args.words[first_binding];
    if (match_prefix(binding, "_freeze")) {
        k.frozen = 1;
        return 1;
    }
    if (match_prefix(binding, "_thaw")) {
        k.frozen = 0;
        return 1;
    }
    if (k.frozen) {
        complain("!can't do that! function key is frozen");
        return 1;
    }
    std::string command;
    for (int i = first_binding; i <= n; ++i) {
        if (i > first_binding)
            command += ' ';
        command += args.words[i];
    }
    for (char &c : command)
        if (c == '{' || c == '}')
            c = '"';
    replace_string(&k.command, command.c_str());
    k.set = 1;
    k.secure = secure_mode;
    return 1;
}

// ---------------------------------------------------------------------------
// echo, prompt
// ---------------------------------------------------------------------------

int echo_action(CommandArgs &args)
{
    int n = args.nargs;
    if (n == 1 && strcmp(args.words[1], "-f") == 0) {
        print_message("\t");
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
    if (text.size() >= MESSAGE_BUFFER_SIZE) {
        complain("!echo text too long");
        return 1;
    }
    print_message(text.c_str());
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

int read_script_file(const char *name)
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
    while (scripts_enabled && program_running && fgets(line, sizeof line, f)) {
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

static bool file_exists(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

static void record_open(const char *word)
{
    std::string name = std::string(word) + ".txt";
    for (int i = 1; file_exists(name); ++i)
        name = std::string(word) + "-" + std::to_string(i) + ".txt";
    FILE *f = fopen(name.c_str(), "w");
    if (!f) {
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

static void record_close()
{
    if (!record_file)
        return;
    fclose(record_file);
    record_file = nullptr;
    if (sv::verbose)
        print_message_s("recorded information in file `%s'\n", record_file_name);
}

void record_command(const char *word1, const char *word2, int n)
{
    record_close();
    if (n == 0)
        return;
    if (n >= 3)
        complain("!extra arguments ignored");
    record_open(word1);
    if (n >= 2) {
        execute_command_text(word2);
        record_close();
    }
}

int record_action(CommandArgs &args)
{
    std::string w1 = args.words[1], w2 = args.words[2];
    record_command(w1.c_str(), w2.c_str(), args.nargs);
    return 1;
}

// ---------------------------------------------------------------------------
// version, GLinfo, glmatrix, trough
// ---------------------------------------------------------------------------

void set_build_tag()
{
    snprintf(build_tag, sizeof build_tag, "%sv", running_on_intel() ? "Xi" : "Xp");
}

int version_action(CommandArgs &args)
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
    if (args.words[1][0]) {
        FILE *f;
        if (open_file_searched(args.words[1], "w", &f)) {
            fprintf(f, "%s %.3f %s %s\n", "Quorvane", QUORVANE_VERSION, "build 4937", build_tag);
            close_file_checked(f);
        }
    }
    return 1;
}

int glinfo_action(CommandArgs &args)
{
    if (!graphics_enabled) {
        print_message("Not running in graphics mode.\n");
        return 1;
    }
    gl_info_report(args.nargs, args.words[1]);
    return 1;
}

int glmatrix_action(CommandArgs &)
{
    if (graphics_enabled)
        gl_print_matrices();
    return 1;
}

int trough_action(CommandArgs &args)
{
    const char *w = args.words[1];
    if (match_prefix(w, "xsect"))
        return command_not_available(args);
    if (match_prefix(w, "print")) {
        for (int i = 0; i < sv::nsegments; ++i) {
            double c, s;
            tube_trig_value(i, &c, &s);
            printf("%d: %f %f\n", i, c, s);
        }
        fflush(stdout);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// quit, system
// ---------------------------------------------------------------------------

void quit_command(const char *word1, int n)
{
    if (n == 1 && match_prefix(word1, "force")) {
        repeat_running = 0;
        program_running = 0;
        exit_program();
    }
}

int quit_action(CommandArgs &args)
{
    quit_command(args.words[1], args.nargs);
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

void utc_date_string(char *buffer)
{
    static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t now = time(nullptr);
    struct tm t;
    gmtime_r(&now, &t);
    sprintf(buffer, "%s %s %02d %02d:%02d:%02d %d UTC", days[t.tm_wday], months[t.tm_mon], t.tm_mday, t.tm_hour,
            t.tm_min, t.tm_sec, t.tm_year + 1900);
}
