// The `if` command and `nap`.
//
// Forms of `if`, by argument count:
//   if COND then LINE [else LINE2]          3 or 5 arguments
//   if exists FILE then LINE [else LINE2]   4 or 6 arguments
//   if A OP B then LINE [else LINE2]        5 or 7 arguments
// A missing else line is "nop".  The chosen line runs from a copy of its
// own, since running it overwrites the command record.
#include <cstdio>
#include <cstring>
#include <string>

#include "command/conditions.h"
#include "command/startup.h"
#include "command/timers.h"
#include "lattice/lattice.h"
#include "physics/measures.h"
#include "render/render.h"

static void run_line_copy(const char *line)
{
    std::string copy(line);
    run_command_line(copy.data());
}

static void badly_formed()
{
    complain("!Badly formed `if' command.");
}

// ---------------------------------------------------------------------------
// Named conditions
// ---------------------------------------------------------------------------

struct IfCondition {
    const char *name;
    int min_length;
    int (*holds)();
};

// The platform words answer for this build (Linux).
static const IfCondition if_conditions[] = {
    {"knotmode", 4, [] { return (int)(sv::HVA == 0); }},
    {"linux", 4, [] { return 1; }},
    {"macosx", 4, [] { return 0; }},
    {"win32", 4, [] { return 0; }},
    {"dcv", 3, [] { return 0; }},
    {"unix", 4, [] { return 1; }},
    {"safe", 4, [] { return (int)(is_position_safe() != 0); }},
    {"unsafe", 4, [] { return (int)(is_position_safe() == 0); }},
    {"tight", 5, [] { return (int)(bfacf_knot_is_tight() != 0); }},
    {"taut", 4, [] { return (int)(bfacf_knot_is_tight() != 0); }},
    {"anaglyph", 4, [] { return (int)(anaglyph_on != 0); }},
    {"stereo", 4, [] { return (int)(anaglyph_on || hardware_stereo_on); }},
    {"sstereo", 4, [] { return (int)(sstereo_on != 0); }},
    {"exhibit", 4, [] { return (int)(exhibit_mode != 0); }},
    {"relaxing", 4, [] { return (int)(relax_running != 0); }},
    {"idling", 4, [] { return (int)(idle_command != nullptr); }},
    {"accbuffon", 4, [] { return (int)(accbuffer_on != 0); }},
    {"oal", 3, [] { return 1; }},
};

int if_condition(const char *condition, const char *then_line, const char *else_line)
{
    for (const IfCondition &c : if_conditions) {
        if (match_prefix_ci_min(condition, c.name, c.min_length)) {
            run_line_copy(c.holds() ? then_line : else_line);
            return 0;
        }
    }
    complain_s("!Unknown condition `%s', choose from: safe  unsafe  stereo  anaglyph  relaxing  idling  linux  win32  "
               "macosx accbuffon oal ",
               condition);
    return 1;
}

void if_exists(const char *path, const char *then_line, const char *else_line)
{
    FILE *f = fopen(path, "r");
    if (f)
        fclose(f);
    run_line_copy(f ? then_line : else_line);
}

// ---------------------------------------------------------------------------
// Comparisons
// ---------------------------------------------------------------------------

int if_keyword_value(const char *word, double *value)
{
    if (match_prefix(word, "QVbuild")) {
        *value = QUORVANE_BUILD;
        return 1;
    }
    if (strcmp(word, "T") == 0) {
        *value = elapsed_seconds() - timer_base;
        return 1;
    }
    if (strcmp(word, "Tmax") == 0) {
        *value = tmax_deadline;
        return 1;
    }
    if (match_prefix_ci_min(word, "thickness", 4)) {
        *value = get_thickness();
        return 1;
    }
    if (match_prefix_ci_min(word, "mindist", 4)) {
        *value = get_min_distance();
        return 1;
    }
    if (match_prefix_ci_min(word, "athickness", 4)) {
        *value = get_alt_thickness();
        return 1;
    }
    if (match_prefix_ci_min(word, "ltdiameter", 4) || match_prefix_ci_min(word, "gtdiameter", 4)) {
        *value = get_knot_diameter();
        return 1;
    }
    if (strlen(word) == 4 && strchr("xyz", word[0]) && word[1] == 'm') {
        Vector hi, lo;
        get_bounding_box(&hi, &lo);
        const Vector &v = word[3] == 'x' ? hi : lo;
        *value = word[0] == 'x' ? v.x : word[0] == 'y' ? v.y : v.z;
        return 1;
    }
    double v = 0.0;
    if (query_parameter(word, -1, &v) > 0) {
        *value = v;
        return 1;
    }
    complain_s("!Unknown keyword `%s', choose from: QVbuild  T  Tmax  thickness  athickness  mindist  ltdiameter  "
               "gtdiameter  <<parameter name>>",
               word);
    return 0;
}

enum class Relation { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, Unknown };

static Relation relation_of(const char *op)
{
    static const struct {
        const char *text;
        Relation relation;
    } relations[] = {{"<", Relation::Less},    {"<=", Relation::LessEqual}, {">", Relation::Greater},
                     {">=", Relation::GreaterEqual}, {"==", Relation::Equal},    {"!=", Relation::NotEqual}};
    for (const auto &r : relations)
        if (strcmp(op, r.text) == 0)
            return r.relation;
    return Relation::Unknown;
}

static bool relation_holds(Relation r, double a, double b)
{
    switch (r) {
    case Relation::Less: return a < b;
    case Relation::LessEqual: return a <= b;
    case Relation::Greater: return a > b;
    case Relation::GreaterEqual: return a >= b;
    case Relation::Equal: return a == b;
    case Relation::NotEqual: return a != b;
    default: return false;
    }
}

// if A OP B then LINE else LINE2: words[0] A, [1] OP, [2] B, [4] LINE,
// [6] LINE2.
static void if_compare(uint8_t kind1, uint8_t kind3, const char *const words[7], double a, double b,
                       const char *else_line)
{
    if (strncmp(words[0], "athi", 4) == 0 && b < 0) {
        a = 1.08;
    } else {
        if (kind1 == KIND_NOT_NUMBER && !if_keyword_value(words[0], &a))
            return;
        if (kind3 == KIND_NOT_NUMBER && !if_keyword_value(words[2], &b))
            return;
    }
    Relation r = relation_of(words[1]);
    if (r == Relation::Unknown) {
        complain_s("Unknown relational operator `%s'.", words[1]);
        badly_formed();
        return;
    }
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "rpar0 is %f and rpar2 is %f\n", a, b);
        print_message(message_buffer);
    }
    const char *line = relation_holds(r, a, b) ? words[4] : else_line;
    if (sv::Debug) {
        printf("Executing `%s'.\n", line);
        fflush(stdout);
    }
    run_line_copy(line);
}

void if_command(uint8_t kind1, uint8_t kind3, const char *const words[7], int nargs, double real1, double real3)
{
    if (sv::Debug) {
        printf("|%s|%s|%s|%s|%s|%s|%s|\n%f %f\n%d\n", words[0], words[1], words[2], words[3], words[4], words[5],
               words[6], real1, real3, nargs);
        fflush(stdout);
    }
    auto is = [&](int word, const char *text) { return strcmp(words[word - 1], text) == 0; };

    if (nargs == 2) {
        complain("!Obsolete form of if statement.");
        badly_formed();
        return;
    }
    if ((nargs == 3 || (nargs == 5 && is(4, "else"))) && is(2, "then")) {
        if (if_condition(words[0], words[2], nargs == 5 ? words[4] : "nop"))
            badly_formed();
        return;
    }
    if ((nargs == 4 || (nargs == 6 && is(5, "else"))) && is(1, "exists") && is(3, "then")) {
        if_exists(words[1], words[3], nargs == 6 ? words[5] : "nop");
        return;
    }
    if ((nargs == 5 || (nargs == 7 && is(6, "else"))) && is(4, "then")) {
        if_compare(kind1, kind3, words, real1, real3, nargs == 7 ? words[6] : "nop");
        return;
    }
    badly_formed();
}

int if_action(CommandArgs &args)
{
    std::string copies[7];
    const char *words[7];
    for (int i = 0; i < 7; ++i) {
        copies[i] = args.words[i + 1];
        words[i] = copies[i].c_str();
    }
    if_command(args.kinds[0], args.kinds[2], words, args.nargs, args.reals[0], args.reals[2]);
    return 1;
}

// ---------------------------------------------------------------------------
// nap
// ---------------------------------------------------------------------------

void nap_command(uint8_t kind1, const char *word1, int nargs, double real1)
{
    (void)word1;
    if (nargs == 1 && kind1 != KIND_NOT_NUMBER)
        wall_wait(real1);
}

int nap_action(CommandArgs &args)
{
    nap_command(args.kinds[0], args.words[1], args.nargs, args.reals[0]);
    return 1;
}
