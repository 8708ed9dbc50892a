// The tangle calculator: one operator character at a time on the tangle
// stack, and the `tangle` command that runs a calculator string and
// closes its result into the link (conventions in tangles.h).
#include <climits>
#include <cstring>
#include <string>

#include "common/rational_tangles.h"
#include "construct/construct.h"
#include "construct/tangles.h"
#include "construct/upcalls.h"
#include "edit/motions.h"

int tangle_sense = TANGLE_SENSE_MATH;
int auto_close_pending = 0;
int template_mode = 0;
int duplicate_missing = 0;

// Numeric entry between '(' and ')'.
static int paren_mode = 0;
static int paren_number = 0;
static int paren_sign = 1;
static int paren_first = 0;
static int paren_slash = 0;

// The verbose level from which every operator lists the stack.
constexpr int TANGLE_LIST_VERBOSE = 4;
// The verbose level from which fractions print their operator strings.
constexpr int TANGLE_FRACTION_VERBOSE = 2;
// Tangles the cube operator places.
constexpr int CUBE_TANGLES = 6;

void tangle_calc_load_settings()
{
    tangle_geometry.s = sv::tgspace;
    tangle_geometry.zlow = sv::tgzlow;
    tangle_geometry.offset = sv::tg1offset;
    tangle_geometry.zhigh = sv::tgzhigh;
}

void tangle_calc_apply_silently(const char *text)
{
    int saved = sv::silent;
    sv::silent = 1;
    for (const char *p = text; *p; ++p)
        tangle_calc_apply(*p);
    sv::silent = saved;
}

// The rational tangle p/q with q >= 0 (the sign on p).
static void push_rational(int p, int q)
{
    std::string s = rational_to_tcalc_string(p, q);
    if (s.empty())
        return;
    if (sv::verbose >= TANGLE_FRACTION_VERBOSE) {
        snprintf(message_buffer, sizeof message_buffer, "(%d/%d) --> %s\n", p, q, s.c_str());
        print_message(message_buffer);
    }
    tangle_calc_apply_silently(s.c_str());
}

void tangle_calc_push_fraction(int p, int q)
{
    if (q < 0) {
        // -INT_MIN has no int: such a fraction goes on as INT_MIN, which
        // the expansion refuses with its own complaints.
        bool unrepresentable = q == INT_MIN || p == INT_MIN;
        q = unrepresentable ? 1 : -q;
        p = unrepresentable ? INT_MIN : -p;
    }
    push_rational(p, q);
}

// One character between '(' and ')'.
static void read_paren_character(char c)
{
    if (c >= '0' && c <= '9') {
        int digit = c - '0';
        // A number too large for an int stays at the largest one, which no
        // tangle can take: the push that follows refuses it.
        paren_number = paren_number > (INT_MAX - digit) / 10 ? INT_MAX : 10 * paren_number + digit;
    } else if (c == '-') {
        paren_sign = -1;
    } else if (c == '/') {
        paren_first = paren_sign * paren_number;
        paren_number = 0;
        paren_sign = 1;
        paren_slash = 1;
    } else if (c == ')') {
        paren_mode = 0;
        int second = paren_sign * paren_number;
        if (!paren_slash)
            tangle_calc_push_integer(second);
        else
            push_rational(second >= 0 ? paren_first : -paren_first, second < 0 ? -second : second);
    } else {
        snprintf(message_buffer, sizeof message_buffer, "!ignoring `%c' whilst inside parentheses.", c);
        complain(message_buffer);
    }
}

static void wrong_count(char c, int expected, bool at_least)
{
    snprintf(message_buffer, sizeof message_buffer,
             at_least ? "!Wrong number of tangles (%d) for `%c' command (expecting at least %d)."
                      : "!Wrong number of tangles (%d) for `%c' command (expecting %d).",
             tangle_stack.count, c, expected);
    complain(message_buffer);
}

// The tangles an operator needs (0 none), and whether it needs at least
// that many (else exactly, as the cube).
static int tangles_needed(char c, bool *at_least)
{
    *at_least = true;
    switch (c) {
    case '+': case '-': case '@': case 'x': case 'y': case 'r': case 'Z': case 'z':
    case '!': case '~': case 'D':
        return 1;
    case '#': case '*': case '&': case '<': case '>': case 'e': case 'o':
        return 2;
    case 'c':
        *at_least = false;
        return CUBE_TANGLES;
    default:
        *at_least = false;
        return template_holder_count(c);
    }
}

// Refuses an operator that finds too few tangles; with the backquote armed
// the top tangle is first copied until there are enough, and the operator
// is applied again.  1 when the operator may run now.
static bool check_tangle_count(char c)
{
    bool at_least;
    int needed = tangles_needed(c, &at_least);
    if (tangle_stack.count >= needed)
        return true;
    if (needed >= 2 && duplicate_missing && tangle_stack.count >= 1) {
        duplicate_missing = 0;
        if (sv::verbose)
            print_message("Duplicating missing tangles.\n");
        while (tangle_stack.count < needed) {
            int before = tangle_stack.count;
            tangle_calc_apply('!');
            if (tangle_stack.count == before)
                return false;  // the copy was refused
        }
        tangle_calc_apply(c);
        return false;
    }
    wrong_count(c, needed, at_least);
    return false;
}

// 'o': the whole stack in one tangle, the two pushed first combined first.
static void combine_whole_stack()
{
    int n = tangle_stack.count;
    if (n == 2) {
        tangle_calc_apply_silently("#");
        return;
    }
    for (int i = 0; i < n - 2; ++i)
        tangle_calc_apply('>');
    if (n % 2)
        tangle_calc_apply('*');
    else
        tangle_calc_apply_silently("#");
    for (int i = 0; i < n - 2; ++i)
        tangle_calc_apply_silently("<*");
}

static void mirror_top(double offset)
{
    mirror_offset = offset;
    mirror_tangle_crossings(tangle_stack.top);
}

static void push_random_elementary()
{
    switch (rand_integer(0, 4)) {
    case 0:
        push_twist_tangle('0', 0);
        break;
    case 1:
        push_twist_tangle('i', 2);
        break;
    case 2:
        push_twist_tangle('1', 1);
        break;
    default:
        push_twist_tangle('1', 1);
        mirror_top(tangle_geometry.zlow);
        break;
    }
}

// The operator c, once its count has been checked.
static void run_operator(char c)
{
    switch (c) {
    case '0':
        push_twist_tangle(c, 0);
        break;
    case 'i':
        push_twist_tangle(c, 2);
        break;
    case '_':
        push_twist_tangle(c, 3);
        break;
    case '?':
        push_random_elementary();
        break;
    case '(':
        paren_mode = 1;
        paren_number = 0;
        paren_sign = 1;
        paren_slash = 0;
        break;
    case '+': case '-':
        add_vertical_twist(c, tangle_stack.top);
        break;
    case '@': case 'x': case 'y': case 'r':
        turn_top_tangle(c);
        break;
    case 'Z':
        mirror_top(sv::tgzlow);
        break;
    case 'z':
        mirror_top(0.0);
        break;
    case '!':
        duplicate_top_tangle();
        break;
    case '~':
        pop_tangle();
        break;
    case '#': case '*': case '&':
        tangle_binary_operation(c, tangle_stack.top, tangle_stack.top->older);
        break;
    case '<': case '>':
        rotate_tangle_stack(c);
        break;
    case 'e':
        exchange_top_tangles();
        break;
    case 'o':
        combine_whole_stack();
        break;
    case 'c':
        auto_close_pending = 0;
        template_mode = 0;
        cube_tangles_to_link();
        break;
    case 'N':
        numerator_closure(tangle_stack.top);
        tangles_to_link(1);
        auto_close_pending = 0;
        break;
    case 'D':
        turn_top_tangle('@');
        numerator_closure(tangle_stack.top);
        if (tangles_to_link(1))
            about_all_components('z', 0, -90.0);
        auto_close_pending = 0;
        break;
    case '.':
        tangles_to_link(1);
        auto_close_pending = 0;
        break;
    case ',':
        auto_close_pending = 0;
        break;
    case '$':
        tangle_calc_apply_silently("3@!z#@");
        break;
    case '|':
        tangle_calc_apply_silently("2@!z#");
        break;
    case '`':
        duplicate_missing = 1;
        break;
    case 1:
        break;
    default:
        // A template letter (installed, or a basic polyhedron's loaded
        // now); otherwise digits push integer tangles.
        if (apply_tangle_template(c)) {
            break;
        } else if (c >= '1' && c <= '9') {
            push_twist_tangle(c, 1);
        } else {
            snprintf(message_buffer, sizeof message_buffer, "unknown tangle operator `%c'\n", c);
            complain(message_buffer);
        }
        break;
    }
}

void tangle_calc_apply(char c)
{
    tangle_calc_load_settings();
    if (paren_mode) {
        read_paren_character(c);
        return;
    }
    if (check_tangle_count(c))
        run_operator(c);
    if (sv::verbose >= TANGLE_LIST_VERBOSE) {
        if (tangle_calc_active)
            print_message_d("number of tangles = %d\n", tangle_stack.count);
        print_tangle_stack();
    }
    if (tangle_calc_active)
        construct_upcalls.redisplay_view();
}

// A calculator string of `tangle`: applied, then closed unless the view
// is shown or an operator made the link already.
static void run_tangle_string(const char *text)
{
    auto_close_pending = 1;
    template_mode = 0;
    for (const char *p = text; *p; ++p)
        tangle_calc_apply(*p);
    if (!tangle_calc_active && auto_close_pending)
        tangle_calc_apply('N');
}

void tangle_calc_run_string(const char *text)
{
    run_tangle_string(text);
}

// Keywords of `tangle` need this many characters; shorter words are
// calculator strings.
constexpr size_t TANGLE_KEYWORD_MIN = 4;

// `tangle template`, `tangle sense math|biology`, `tangle clear`,
// `tangle padding [on|off]`, or `tangle STRING`.
int tangle_action(CommandArgs &args)
{
    const char *word = args.nargs >= 1 ? args.words[1] : "";
    if (strlen(word) >= TANGLE_KEYWORD_MIN) {
        if (match_prefix(word, "template")) {
            list_tangle_templates();
            return 1;
        }
        if (match_prefix(word, "sense")) {
            const char *value = args.nargs >= 2 ? args.words[2] : "";
            if (match_prefix(value, "math"))
                tangle_sense = TANGLE_SENSE_MATH;
            else if (match_prefix(value, "biology"))
                tangle_sense = TANGLE_SENSE_BIOLOGY;
            else
                complain("!Unrecognized option, should be one of: math   biology");
            return 1;
        }
        if (match_prefix(word, "clear")) {
            clear_tangle_stack();
            return 1;
        }
        if (match_prefix(word, "padding")) {
            int padding;
            if (args.nargs == 2 && !arg_int(args, 1, -INT_MAX, INT_MAX, &padding))
                return 1;
            if (args.nargs == 2)
                tangle_padding = padding;
            print_message(tangle_padding ? "tangle padding on\n" : "tangle padding off\n");
            return 1;
        }
    }
    // The line's words are overwritten by any line an operator runs.
    std::string text = word;
    run_tangle_string(text.c_str());
    return 1;
}
