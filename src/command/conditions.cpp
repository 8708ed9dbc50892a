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
#include "model/files.h"
#include "command/timers.h"
#include "lattice/lattice.h"
#include "physics/measures.h"
#include "render/render.h"

// Chooses between two command lines by testing a condition and runs the chosen one, and also
// provides a plain timed wait. if_action copies the typed words, tells the forms apart by argument
// count and fixed words, and passes the parts to the routine for a named condition, a file test or
// a comparison. Those three each end here, where the line goes back to the command runner, so a
// chosen line may itself be another `if`. The conditions read the program's current state at the
// moment of the test. Whenever the form, condition, keyword or operator is not recognised, neither
// line runs.
static void run_line_copy(const char *line)
{
    // run_command_line is given a writable pointer, while the caller's text is const and may be
    // the literal "nop", which must not be written to. The local string supplies a null-terminated
    // buffer that lives until the call returns.
    std::string copy(line);
    run_command_line(copy.data());
}

// Only prints the general complaint, often as a second message after a more exact one. It does not
// stop anything, so a caller that must not go on has to return by itself.
static void badly_formed()
{
    complain("!Badly formed `if' command.");
}

// ---------------------------------------------------------------------------
// Named conditions
// ---------------------------------------------------------------------------

struct IfCondition {
    // Full spelling of the condition, matched against the typed word together with min_length.
    const char *name;
    // Fewest letters the typed word must have. It must not exceed the length of the name, or the
    // row could not be reached; "tight" has 5 letters and a minimum of 5, so it has to be typed in
    // full, while "anag" is enough for anaglyph.
    int min_length;
    // Called only once its row has matched, so it sees the state at that moment. Nonzero selects
    // the then line. It is a plain function pointer, so the lambdas in the table cannot capture
    // anything and have to read globals or call functions.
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

// The result tells whether the word was known, not whether the condition held: running the else
// line also gives 0. if_action relies on this to add its general complaint only for an unknown
// word.
int if_condition(const char *condition, const char *then_line, const char *else_line)
{
    // The first matching row decides. No two names in the table share their opening letters up to
    // the required minimum, so row order does not affect the result; a new name that breaks this
    // would make the order count.
    for (const IfCondition &c : if_conditions) {
        if (match_prefix_ci_min(condition, c.name, c.min_length)) {
            // The condition is tested once, before the line starts, so a line that changes the
            // tested state, for example by stopping the relaxation, does not alter the choice.
            run_line_copy(c.holds() ? then_line : else_line);
            return 0;
        }
    }
    // Reached only when no row matched, so neither line has run.
    complain_s("!Unknown condition `%s', choose from: safe  unsafe  stereo  anaglyph  relaxing  idling  linux  win32  "
               "macosx accbuffon oal ",
               condition);
    return 1;
}

// A file that is present but cannot be opened for reading counts as missing and selects the else
// line. There is no complaint in that case, since a missing file is an ordinary answer here.
void if_exists(const char *path, const char *then_line, const char *else_line)
{
    run_line_copy(path_opens_for_reading(path) ? then_line : else_line);
}

// ---------------------------------------------------------------------------
// Comparisons
// ---------------------------------------------------------------------------

int if_keyword_value(const char *word, double *value)
{
    // The fixed keywords are tried before the parameter names at the end, so a parameter spelled
    // like one of them cannot be reached through `if`. Each branch that succeeds stores a value
    // and returns 1.
    if (match_prefix(word, "QVbuild")) {
        *value = QUORVANE_BUILD;
        return 1;
    }
    // T and Tmax are compared as whole words with case respected. This keeps "T" from being taken
    // as a short form of Tmax, and a lower-case "t" goes on to the parameter lookup. The value is
    // the number of seconds since timer_base.
    if (strcmp(word, "T") == 0) {
        *value = elapsed_seconds() - timer_base;
        return 1;
    }
    // Gives the stored deadline itself, not the time left until it, so `if T > Tmax then LINE`
    // compares two values directly.
    if (strcmp(word, "Tmax") == 0) {
        *value = tmax_deadline;
        return 1;
    }
    // The measures from here on are fetched only when their keyword is used, so a comparison that
    // does not name them does not ask for them.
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
    // Both words give the same diameter. The direction of the test comes only from the operator,
    // so "ltdiameter" does not imply "less than".
    if (match_prefix_ci_min(word, "ltdiameter", 4) || match_prefix_ci_min(word, "gtdiameter", 4)) {
        *value = get_knot_diameter();
        return 1;
    }
    // Takes four-letter words for the sides of the bounding box, such as xmax or ymin. The length
    // test has to come first: it makes word[3] a real letter, and it keeps out the empty word,
    // whose terminator strchr would find in "xyz". The third letter is not looked at, and a word
    // of this shape does not get as far as the parameter lookup.
    if (strlen(word) == 4 && strchr("xyz", word[0]) && word[1] == 'm') {
        Vector hi, lo;
        get_bounding_box(&hi, &lo);
        // The last letter picks the corner and the first letter the axis. For "zmax" the final x
        // selects hi and the result is hi.z; for "ymin" the final n selects lo and the result is
        // lo.y.
        const Vector &v = word[3] == 'x' ? hi : lo;
        *value = word[0] == 'x' ? v.x : word[0] == 'y' ? v.y : v.z;
        return 1;
    }
    // The lookup writes to a local variable, so the caller's value stays as it was when the word
    // turns out to be unknown.
    double v = 0.0;
    // Only a positive result counts as found; zero and negative results both lead to the complaint
    // below.
    if (query_parameter(word, &v) > 0) {
        *value = v;
        return 1;
    }
    complain_s("!Unknown keyword `%s', choose from: QVbuild  T  Tmax  thickness  athickness  mindist  ltdiameter  "
               "gtdiameter  <<parameter name>>",
               word);
    // The complaint is already printed, so a caller that gets 0 should just give up; if_compare
    // returns without running either line.
    return 0;
}

// Unknown stands for an operator text that is not in the list. It must be refused before the
// comparison, because relation_holds would answer false for it and the else line would run.
enum class Relation { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, Unknown };

static Relation relation_of(const char *op)
{
    // Whole texts are compared, so "<" cannot match "<=" and the order of the entries is free.
    // Anything else, such as a single "=", ends as Unknown.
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

// Compares the doubles exactly, with no tolerance, so Equal on computed measures holds only when
// every bit of the value agrees, apart from the two signs of zero. If either side is not a number
// in the floating-point sense (NaN), each relation is false except NotEqual, which is true.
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

void if_compare(const IfOperand &a, const char *op, const IfOperand &b, const char *then_line, const char *else_line)
{
    // For a side typed as a number this is already the final value; for a keyword it is replaced
    // below.
    double left = a.value, right = b.value;
    // With `if athickness > -1 then LINE`, right is -1, left becomes 1.08 and the line runs
    // without get_alt_thickness being called. This test respects case, and in this branch the
    // right value is used as it came in, with no keyword lookup.
    if (strncmp(a.word, "athi", 4) == 0 && right < 0) {
        left = 1.08;
    } else {
        // A numeric word skips the lookup. A failed lookup has already complained, so the bare
        // return is enough.
        if (!a.is_number && !if_keyword_value(a.word, &left))
            return;
        // Tried only after the left side has a value, so two unknown keywords produce one
        // complaint, about the left one.
        if (!b.is_number && !if_keyword_value(b.word, &right))
            return;
    }
    // The operator is checked after both operands, so with a bad keyword and a bad operator only
    // the keyword is reported.
    Relation r = relation_of(op);
    if (r == Relation::Unknown) {
        complain_s("Unknown relational operator `%s'.", op);
        badly_formed();
        return;
    }
    // %f shows six decimals, so two values that print alike here can still differ and fail an ==
    // test.
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "rpar0 is %f and rpar2 is %f\n", left, right);
        print_message(message_buffer);
    }
    // The choice is complete before anything runs, so the line is free to change the quantities
    // that were compared.
    const char *line = relation_holds(r, left, right) ? then_line : else_line;
    if (sv::Debug) {
        printf("Executing `%s'.\n", line);
        // Flushing puts this text out ahead of whatever the line prints, and keeps it visible if
        // the line ends the program.
        fflush(stdout);
    }
    // The text belongs to the caller; if_action's own copies stay alive until this call has
    // returned.
    run_line_copy(line);
}

int if_action(CommandArgs &args)
{
    // The chosen line overwrites the command record when it runs.
    std::string copies[7];
    // w is numbered like the arguments, from 1, and slot 0 is only a filler. The kinds and reals
    // arrays count from 0, so argument i has its number at index i - 1.
    const char *w[8] = {""};
    // All seven words are copied whatever the argument count, so the unused entries of args.words
    // must also point to valid strings; building a std::string from a null pointer is undefined.
    for (int i = 0; i < 7; ++i) {
        copies[i] = args.words[i + 1];
        // The pointer stays valid because the copied string is not changed after this point.
        w[i + 1] = copies[i].c_str();
    }
    // Taken before any line runs, like the kinds and reals read further down, because args does
    // not keep its contents once a new line is executed.
    int n = args.nargs;
    if (sv::Debug) {
        printf("|%s|%s|%s|%s|%s|%s|%s|\n%f %f\n%d\n", w[1], w[2], w[3], w[4], w[5], w[6], w[7], args.reals[0],
               args.reals[2], n);
        fflush(stdout);
    }
    // Fixed words such as "then" and "else" must be typed in full and in lower case. The index is
    // the argument number.
    auto is = [&](int word, const char *text) { return strcmp(w[word], text) == 0; };

    // No accepted form has two arguments, so this count gets a message of its own before the
    // general one.
    if (n == 2) {
        complain("!Obsolete form of if statement.");
        badly_formed();
    } else if ((n == 3 || (n == 5 && is(4, "else"))) && is(2, "then")) {
        // Five arguments fit two forms, told apart by the position of "then": `if safe then A else
        // B` has it second and comes here, while `if T < 5 then A` has it fourth and falls through
        // to the comparison. Each command line counts as one argument.
        if (if_condition(w[1], w[3], n == 5 ? w[5] : "nop"))
            badly_formed();
    } else if ((n == 4 || (n == 6 && is(5, "else"))) && is(1, "exists") && is(3, "then")) {
        // Argument 2 is the path, 4 the then line and 6 the else line. The counts 4 and 6 belong
        // to this form alone, so a different word in place of "exists" ends in the general
        // complaint.
        if_exists(w[2], w[4], n == 6 ? w[6] : "nop");
    } else if ((n == 5 || (n == 7 && is(6, "else"))) && is(4, "then")) {
        // The left operand is argument 1, so its kind and number are at index 0. In `if thickness
        // < 1.1 then LINE` this side is marked as a keyword and its real is replaced by the
        // lookup.
        IfOperand a = {w[1], args.kinds[0] != KIND_NOT_NUMBER, args.reals[0]};
        // The right operand is argument 3, hence index 2; argument 2 is the operator. In the same
        // example this side is a number and is used directly as 1.1.
        IfOperand b = {w[3], args.kinds[2] != KIND_NOT_NUMBER, args.reals[2]};
        if_compare(a, w[2], b, w[5], n == 7 ? w[7] : "nop");
    } else
        badly_formed();
    // The result is 1 on every path, including after a complaint, so it does not tell the caller
    // whether a line ran.
    return 1;
}

// ---------------------------------------------------------------------------
// nap
// ---------------------------------------------------------------------------

// `nap SECONDS` (and `pause`): any other use does nothing.
int nap_action(CommandArgs &args)
{
    // The count is checked first, so the kind and the number are read only when exactly one
    // argument was given.
    if (args.nargs == 1 && args.kinds[0] != KIND_NOT_NUMBER)
        wall_wait(args.reals[0]);
    // Returns 1 whether or not it waited, so a misused `nap` or `pause` passes silently.
    return 1;
}
