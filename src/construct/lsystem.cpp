// L-systems: the `lsystem` command, its files and its `cons lsys` lines
// (formats in lsystem.h); the constructor itself expands and draws them.
#include "construct/lsystem.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "model/drawing_state.h"
#include "model/files.h"

// Keeps one L-system definition in memory, edits and prints it, and turns it into command text for
// the constructor that draws it. `lsystem_action` sorts out the words of a command; a number leads
// to `lsys_run`, which has `lsys_run_line` build a line and then executes it. That line carries
// either the definition itself or only a flag saying that it travels in a file. An axiom must be
// set before a run or a save. `news_file` stands apart: it ignores the definition and passes on
// the path of a file of moves.
LSystem lsystem;

// Longest file name `lsys save` and `lsys rules` accept.
constexpr int LSYS_NAME_SIZE = 1022;
// The drawing style `news` switches a smooth tube to: cylinders and beads,
// and the cylinder radius it uses when the radius was larger than half.
constexpr uint32_t NEWS_DRAWING_MODE = 34;
constexpr double NEWS_LARGEST_RADIUS = 0.5;
constexpr double NEWS_CYLINDER_RADIUS = 0.108;

// Returns a reference to the slot, so callers can replace the pointer as well as read it. Nothing
// is checked here: the symbol must already lie in the symbol range. 'F' (70) gives slot 37.
static char *&rule_of(int symbol)
{
    return lsystem.rules[symbol - LSYS_FIRST_SYMBOL];
}

// Digits (48 to 57) pass this test; `lsystem_action` keeps them out by reading a one-digit word as
// a generation count.
static bool is_rule_symbol(int c)
{
    return c >= LSYS_FIRST_SYMBOL && c <= LSYS_LAST_SYMBOL;
}

// The slot owns a heap copy, so it must hold null or an earlier `strdup` result. The old string is
// freed first, hence `text` must not point into it.
static void set_text(char **slot, const char *text)
{
    free(*slot);
    *slot = strdup(text);
}

// Leaves `two_pass` and `last_generations` alone, so a relative run such as `lsys +1` still counts
// from the last run after a reset.
void lsys_init()
{
    free(lsystem.axiom);
    lsystem.axiom = nullptr;
    for (char *&rule : lsystem.rules) {
        free(rule);
        rule = nullptr;
    }
    lsystem.delta = LSYS_DEFAULT_DELTA;
    lsystem.alpha = LSYS_DEFAULT_ALPHA;
}

static void print_rule(int symbol)
{
    if (!rule_of(symbol))
        return;
    snprintf(message_buffer, sizeof message_buffer, "rule: %c --> %s\n", symbol, rule_of(symbol));
    print_message(message_buffer);
}

static void print_angle(const char *format, double x)
{
    snprintf(message_buffer, sizeof message_buffer, format, x);
    print_message(message_buffer);
}

static void list_definition()
{
    if (!lsystem.axiom) {
        complain("!No axiom set");
        return;
    }
    print_message_s("axiom: %s\n", lsystem.axiom);
    print_angle("delta = %f\n", lsystem.delta);
    print_angle("alpha = %f\n", lsystem.alpha);
    for (int c = LSYS_FIRST_SYMBOL; c <= LSYS_LAST_SYMBOL; ++c)
        print_rule(c);
}

// Texts that would change what a command line means: a comment, a
// separator, a quote, a blank, the runner's '&' and '\', and a word the
// dispatcher takes as an output redirection.
static bool changes_command_line(const char *text)
{
    return strpbrk(text, "%&\\;\" \t") != nullptr || strcmp(text, ">") == 0 || strcmp(text, ">>") == 0;
}

// Adds up the text `lsys_run_line` would append: the axiom, and for each rule its length plus 3
// for a blank, the symbol and a blank. Axiom F with the rule F+F gives 1 + 3 + 3 = 7, the length
// of `F F F+F`. A total of 500 still goes on the line, 501 does not.
int lsys_needs_file(int debug)
{
    bool bad = lsystem.axiom && changes_command_line(lsystem.axiom);
    long length = lsystem.axiom ? (long)strlen(lsystem.axiom) : 0;
    for (int c = LSYS_FIRST_SYMBOL; c <= LSYS_LAST_SYMBOL; ++c)
        if (rule_of(c)) {
            bad = bad || changes_command_line(rule_of(c));
            length += (long)strlen(rule_of(c)) + 3;
        }
    if (bad) {
        if (debug) {
            printf("bad character seen");
            fflush(stdout);
        }
        return 1;
    }
    if (debug) {
        printf("lengths is %ld\n", length);
        fflush(stdout);
    }
    return length > LSYS_LINE_DEFINITION_MAX;
}

// Without the file bit the axiom is appended directly, so it must not be null; `lsys_run` tests
// that first. The twopass setting forces the file form even for a short definition.
std::string lsys_run_line(int n)
{
    int mode = sv::Debug ? LSYS_MODE_DEBUG : 0;
    if (lsys_needs_file(sv::Debug) || lsystem.two_pass)
        mode |= LSYS_MODE_FILE;
    char head[200];
    snprintf(head, sizeof head, "cons lsys %d %d %d %f %f ", mode, LSYS_HANDSHAKE, n, lsystem.delta,
             lsystem.alpha);
    std::string line = head;
    if (!(mode & LSYS_MODE_FILE)) {
        line += lsystem.axiom;
        for (int c = LSYS_FIRST_SYMBOL; c <= LSYS_LAST_SYMBOL; ++c)
            if (rule_of(c)) {
                line += ' ';
                line += (char)c;
                line += ' ';
                line += rule_of(c);
            }
    }
    return line;
}

void lsys_run(int n)
{
    if (!lsystem.axiom) {
        complain("!no axiom set");
        return;
    }
    std::string line = lsys_run_line(n);
    // Recorded before the command runs and whatever its outcome, as the base for a later `lsys +K`
    // or `lsys -K`.
    lsystem.last_generations = n;
    execute_command_text(line.c_str());
}

int lsys_write(const char *given, bool script)
{
    if (!lsystem.axiom) {
        complain("!No axiom set");
        return 0;
    }
    char name[LSYS_NAME_SIZE];
    // Five bytes are kept for `.qvs` and the terminating zero, so a name may have up to 1017
    // characters, whether or not it already ends in the suffix.
    if (strlen(given) + 5 > sizeof name) {
        complain_s("!file name too long: `%s'", given);
        return 0;
    }
    strcpy(name, given);
    if (!ends_with_ci(".qvs", name))
        strcat(name, ".qvs");
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return 0;
    FILE *f = out.stream;
    if (script) {
        // The leading `lsys init` clears the rules already in memory when the script is run, which
        // is why empty slots need no line of their own.
        fprintf(f, "lsys init\nlsys axiom %s\n", lsystem.axiom);
        fprintf(f, "lsys delta %f\n", lsystem.delta);
        fprintf(f, "lsys alpha %f\n", lsystem.alpha);
    } else
        fprintf(f, "%s\n", lsystem.axiom);
    for (int c = LSYS_FIRST_SYMBOL; c <= LSYS_LAST_SYMBOL; ++c)
        if (rule_of(c))
            fprintf(f, script ? "lsys %c %s\n" : "%c %s\n", c, rule_of(c));
    // Buffered text may fail to reach the disk as late as the close, so success is reported only
    // after it has been checked.
    if (!output_close_checked(out, name))
        return 0;
    print_message_s("L-system written to file `%s'\n", name);
    return 1;
}

static void rule_command(CommandArgs &args)
{
    int c = (unsigned char)args.words[1][0];
    if (!is_rule_symbol(c)) {
        snprintf(message_buffer, sizeof message_buffer, "!alarming value of `%c' seen for production LHS", c);
        complain(message_buffer);
        return;
    }
    // `words[1]` is the symbol and `words[2]` its replacement. Without a replacement the rule is
    // only shown, and an empty slot prints nothing.
    if (args.nargs >= 2)
        set_text(&rule_of(c), args.words[2]);
    print_rule(c);
}

static void usage()
{
    complain("!Incorrect (and alarming) usage of command!");
}

int lsystem_action(CommandArgs &args)
{
    int nargs = args.nargs;
    if (nargs == 0) {
        list_definition();
        return 1;
    }
    const char *word = args.words[1];
    size_t length = strlen(word);
    // Tested before the keywords, so a keyword needs at least two letters: `lsys a` shows the rule
    // for a, not the axiom.
    if (length == 1 && !isdigit((unsigned char)word[0])) {
        rule_command(args);
        return 1;
    }
    // After a run of 4 generations `lsys -1` gives 3 and is executed again as `lsys 3`, which
    // takes the plain number branch below.
    if (nargs == 1 && length >= 2 && (word[0] == '+' || word[0] == '-') && is_all_digits(word + 1)) {
        long sum = (long)lsystem.last_generations + strtol(word, nullptr, 10);
        if (sum < 0) {
            complain_d("!increment would lead to negative number (%d), which would be distressing", (int)sum);
            return 1;
        }
        execute_command_d("lsys %d", (int)sum);
        return 1;
    }
    if (length >= 1 && is_all_digits(word)) {
        if (nargs != 1)
            usage();
        else
            lsys_run(atoi(word));
        return 1;
    }
    if (match_prefix(word, "axiom")) {
        if (nargs >= 2)
            set_text(&lsystem.axiom, args.words[2]);
        if (lsystem.axiom)
            print_message_s("axiom: %s\n", lsystem.axiom);
        else
            print_message("no axiom set\n");
    } else if (match_prefix(word, "delta")) {
        double given;
        // `reals` is indexed one lower than `words`, so `reals[1]` belongs to `words[2]`. A word
        // that is no number returns here and leaves the angle as it was.
        if (nargs >= 2 && !arg_real(args, 1, &given))
            return 1;
        if (nargs >= 2)
            lsystem.delta = args.reals[1];
        print_angle("delta = %f\n", lsystem.delta);
    } else if ((nargs == 1 || nargs == 2) && length >= 2 && match_prefix(word, "twopass")) {
        // A second word that does not match `on` switches the setting off; without one it is only
        // printed.
        if (nargs == 2)
            lsystem.two_pass = match_prefix(args.words[2], "on");
        print_message("twopass is ");
        print_message(lsystem.two_pass ? "on\n" : "off\n");
    } else if (match_prefix(word, "alpha")) {
        double given;
        if (nargs >= 2 && !arg_real(args, 1, &given))
            return 1;
        if (nargs >= 2)
            lsystem.alpha = args.reals[1];
        print_angle("alpha = %f\n", lsystem.alpha);
    } else if (match_prefix(word, "save"))
        lsys_write(nargs >= 2 ? args.words[2] : "lsys.qvs", true);
    else if (match_prefix(word, "rules"))
        lsys_write(nargs >= 2 ? args.words[2] : "lsys.qvs", false);
    else if (match_prefix(word, "init"))
        lsys_init();
    else if (match_prefix(word, "anewsud")) {
        char line[120];
        snprintf(line, sizeof line, "cons lsys %d %d %d", LSYS_MODE_RANDOM, LSYS_HANDSHAKE, args.ints[1]);
        execute_command_text(line);
    } else
        usage();
    return 1;
}

int news_file(const char *name)
{
    if (knot_drawing_mode & DRAW_SMOOTH) {
        knot_drawing_mode = NEWS_DRAWING_MODE;
        // A radius of 0.7 becomes 0.108, while 0.3 is kept.
        if (sv::cyl_rad > NEWS_LARGEST_RADIUS)
            sv::cyl_rad = NEWS_CYLINDER_RADIUS;
        sv::dirty = 1;
    }
    // Makes the search leave the path it found in `message_buffer`. The file is opened only to
    // learn that path, which must be copied before another message overwrites the buffer.
    report_found_path = 1;
    FILE *f;
    if (!open_file_searched(name, "rb", &f)) {
        report_found_path = 0;
        return 0;
    }
    std::string path = message_buffer;
    fclose(f);
    // The path goes between double quotes on the command line, so a quote inside it would end the
    // name early.
    if (path.find('"') != std::string::npos) {
        complain_s("!can't pass the file name `%s' to the constructor", path.c_str());
        return 0;
    }
    char head[80];
    snprintf(head, sizeof head, "cons lsys %d %d ", LSYS_MODE_MOVES, LSYS_HANDSHAKE);
    std::string line = std::string(head) + "\"" + path + "\"";
    execute_command_text(line.c_str());
    execute_command_text("centre");
    execute_command_text("trans to lattice");
    return 1;
}

int news_action(CommandArgs &args)
{
    if (args.nargs < 1) {
        incorrect_usage("news");
        return 1;
    }
    news_file(args.words[1]);
    return 1;
}
