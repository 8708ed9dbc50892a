// The function language and surfaces.
#include "render/function_language.h"

#include <GL/gl.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "construct/torus.h"
#include "model/colour.h"
#include "model/link.h"
#include "render/draw_knot.h"
#include "render/materials.h"
#include "render/render.h"
#include "render/windows.h"

FunctionStack function_stack = {{}, -1};
int tube_radius_mode = 0;

// The compiled nodes in execution order. While compiling, function_stack.top holds the depth the
// program has reached so far; a run starts from -1 and ends at that same depth, so the two uses of
// the stack agree.
static std::vector<FunctionNode> function_program;
static bool stack_underflow = false;
static bool stack_overflow = false;
// `vcn` as a real, refreshed at the start of every evaluation.
static double vcn_value = 0;

// One colour per bead (red -1 for none), made by `surface colour`.
struct BeadColour {
    double r, g, b;
};
// Indexed by bead number and sized from bead_capacity when it is made, so its users check against
// its own size and not the current capacity.
static std::vector<BeadColour> surface_bead_colours;
static bool bead_colours_made = false;
// The bead whose colour was looked up last, so that the material is set once per bead and not for
// every ring. -1 forces a new look-up.
static int last_coloured_bead = -1;

// ---------------------------------------------------------------------------
// The operations
// ---------------------------------------------------------------------------

static double &top()
{
    // Neither accessor checks the index; the operand counts tested in compile_function_word keep a
    // compiled program inside the array.
    return function_stack.values[function_stack.top];
}

static double &second()
{
    return function_stack.values[function_stack.top - 1];
}

static void op_push(const double *v)
{
    function_stack.values[++function_stack.top] = *v;
}
static void op_cos(const double *) { top() = cos(top()); }
static void op_sin(const double *) { top() = sin(top()); }
static void op_csaw(const double *) { top() = triangle_cos(top()); }
static void op_ssaw(const double *) { top() = triangle_sin(top()); }
static void op_csquare(const double *) { top() = square_cos(top()); }
static void op_ssquare(const double *) { top() = square_sin(top()); }
static void op_sqrt(const double *)
{
    // A negative value stays as it is, so `-4 sqrt` leaves -4 and not a NaN.
    if (top() >= 0)
        top() = sqrt(top());
}
static void op_clamp(const double *) { top() = std::clamp(top(), 0.0, 1.0); }
static void op_add(const double *)
{
    second() += top();
    --function_stack.top;
}
static void op_sub(const double *)
{
    // The lower value is the left operand: `5 2 sub` leaves 3.
    second() -= top();
    --function_stack.top;
}
static void op_mul(const double *)
{
    second() *= top();
    --function_stack.top;
}
static void op_div(const double *)
{
    // A zero divisor is dropped and the dividend kept: `3 0 div` leaves 3.
    if (top() != 0)
        second() /= top();
    --function_stack.top;
}
static void op_dup(const double *)
{
    // The value is read before the index moves, since top() follows function_stack.top.
    double v = top();
    function_stack.values[++function_stack.top] = v;
}
static void op_exch(const double *) { std::swap(top(), second()); }
static void op_min(const double *)
{
    second() = std::min(second(), top());
    --function_stack.top;
}
static void op_max(const double *)
{
    second() = std::max(second(), top());
    --function_stack.top;
}

// Named objects, because the word table stores their addresses for op_push.
static const double PI_VALUE = M_PI, PIBY4_VALUE = M_PI / 4, PIBY2_VALUE = M_PI / 2, TWOPI_VALUE = 2 * M_PI;

// `needs` is the number of values that must already be on the stack and `depth` the net change the
// word makes: add takes two and leaves one, hence 2 and -1. `operand` is an address, so op_push
// reads a setting as it stands at each run, not as it was when compiled.
struct FunctionWord {
    const char *word;
    int needs;
    int depth;
    void (*operation)(const double *);
    const double *operand;
};

// In the order the words are compared (exactly).
static const FunctionWord FUNCTION_WORDS[] = {
    {"cos", 1, 0, op_cos, nullptr},         {"sin", 1, 0, op_sin, nullptr},
    {"csaw", 1, 0, op_csaw, nullptr},       {"ssaw", 1, 0, op_ssaw, nullptr},
    {"csquare", 1, 0, op_csquare, nullptr}, {"ssquare", 1, 0, op_ssquare, nullptr},
    {"sqrt", 1, 0, op_sqrt, nullptr},       {"clamp", 1, 0, op_clamp, nullptr},
    {"add", 2, -1, op_add, nullptr},        {"sub", 2, -1, op_sub, nullptr},
    {"mul", 2, -1, op_mul, nullptr},        {"div", 2, -1, op_div, nullptr},
    {"dup", 1, 1, op_dup, nullptr},         {"exch", 2, 0, op_exch, nullptr},
    {"min", 2, -1, op_min, nullptr},        {"max", 2, -1, op_max, nullptr},
    {"pi", 0, 1, op_push, &PI_VALUE},       {"piby4", 0, 1, op_push, &PIBY4_VALUE},
    {"piby2", 0, 1, op_push, &PIBY2_VALUE}, {"twopi", 0, 1, op_push, &TWOPI_VALUE},
    {"arc", 0, 1, op_push, &sv::HVB},       {"vcA", 0, 1, op_push, &sv::vcA},
    {"vcphi", 0, 1, op_push, &sv::vcphi},   {"vcn", 0, 1, op_push, &vcn_value},
    {"cyl", 0, 1, op_push, &sv::cyl_rad},   {"T", 0, 1, op_push, &draw_start_time},
};

// ---------------------------------------------------------------------------
// Compiling
// ---------------------------------------------------------------------------

static void discard_program()
{
    function_program.clear();
    function_stack.top = -1;
}

int function_program_size()
{
    return (int)function_program.size();
}

// Checks the word against the depth reached so far, then appends its node. For `cyl 1 arc cos add
// mul` top goes 0, 1, 2, 2, 1, 0, and a run leaves cyl_rad * (1 + cos(HVB)) in values[0].
bool compile_function_word(const char *word)
{
    stack_underflow = false;
    if (strcmp(word, "init") == 0) {
        discard_program();
        return true;
    }
    FunctionNode node = {nullptr, 0, nullptr};
    int needs = 0, depth = 0;
    bool known = false;
    for (const FunctionWord &w : FUNCTION_WORDS) {
        if (strcmp(word, w.word) == 0) {
            node.operation = w.operation;
            node.operand = w.operand;
            needs = w.needs;
            depth = w.depth;
            known = true;
            break;
        }
    }
    // Table words are tried first. Here only the first character is tested and atof takes the
    // leading number, so "2x" compiles as 2 and a lone "-" as 0.
    if (!known && (word[0] == '+' || word[0] == '-' || word[0] == '.' || isdigit((unsigned char)word[0]))) {
        node.operation = op_push;
        node.constant = atof(word);
        depth = 1;
        known = true;
    }
    if (!known) {
        complain_s("!parameter `%s' is not a number", word);
        discard_program();
        return false;
    }
    // top + 1 is the number of values present: in `3 add` there is 1 where add needs 2, so it
    // fails.
    if (function_stack.top + 1 < needs) {
        stack_underflow = true;
        complain_s("!stack underflow for `%s' command", word);
        discard_program();
        return false;
    }
    function_program.push_back(node);
    // With 16 values present any further operation fails, even one such as add that would shrink
    // the stack. This keeps the index that op_push and op_dup increment at 15 or below.
    if (function_stack.top >= FUNCTION_STACK_SIZE - 1) {
        stack_overflow = true;
        complain("!Stack overflow.\n");
        discard_program();
        return false;
    }
    function_stack.top += depth;
    return true;
}

void surface_radfunction(const char *const *words, int count)
{
    discard_program();
    stack_underflow = stack_overflow = false;
    for (int i = 0; i < count; ++i)
        if (!compile_function_word(words[i]))
            break;
    // A failed word has emptied the program, so a failure and a call without words both lead back
    // to the wave formula.
    tube_radius_mode = function_program.empty() ? 0 : 1;
    redisplay_view();
}

// ---------------------------------------------------------------------------
// The radius
// ---------------------------------------------------------------------------

void tube_radius_hook()
{
    if (tube_radius_mode == 0) {
        // With cyl_rad 0.2, vcA 0.5 and a cosine of 1 the radius is 0.2 * 1.5 = 0.3; vcn 0 gives a
        // plain cylinder.
        if (sv::vcn != 0)
            tube_radius = sv::cyl_rad * (1 + sv::vcA * cos(sv::vcn * sv::HVB + sv::vcphi));
        else
            tube_radius = sv::cyl_rad;
        return;
    }
    function_stack.top = -1;
    vcn_value = sv::vcn;
    for (FunctionNode &node : function_program)
        node.operation(node.operand ? node.operand : &node.constant);
    // Values left above the bottom one are ignored.
    tube_radius = function_stack.values[0];
    if (bead_colours_made && drawn_bead != last_coloured_bead) {
        if (drawn_bead >= 0 && drawn_bead < (int)surface_bead_colours.size()) {
            const BeadColour &c = surface_bead_colours[drawn_bead];
            // Uncoloured beads carry red -1; testing against -0.5 separates that mark from a real
            // channel of 0 or more.
            if (c.r > -0.5)
                material_set_colour(MATERIAL_SMOOTH, MATERIAL_PART_DIFFUSE_AND_AMBIENT, c.r, c.g, c.b);
        }
        last_coloured_bead = drawn_bead;
    }
}

// ---------------------------------------------------------------------------
// Bead colours
// ---------------------------------------------------------------------------

void surface_colours_prepare(bool clear)
{
    if (!bead_colours_made) {
        // A fresh table is already uncoloured, so `clear` matters only for one that exists.
        surface_bead_colours.assign(bead_capacity > 0 ? bead_capacity : 0, BeadColour{-1, 0, 0});
        bead_colours_made = true;
    } else if (clear) {
        reset_bead_colours(0);
    }
}

void surface_set_bead_colour(int bead, double r, double g, double b)
{
    if (bead < 0 || bead >= (int)surface_bead_colours.size())
        return;
    surface_bead_colours[bead] = {r, g, b};
    snprintf(message_buffer, sizeof message_buffer, "colour at bead #%d set to (%.2f, %.2f, %.2f)\n", bead, r, g,
             b);
    print_message(message_buffer);
}

void reset_bead_colours(int free)
{
    if (free) {
        surface_bead_colours.clear();
        surface_bead_colours.shrink_to_fit();
        bead_colours_made = false;
        // The program stays compiled and only its use ends; reset_surface discards it as well.
        tube_radius_mode = 0;
    } else {
        for (BeadColour &c : surface_bead_colours)
            c = {-1, 0, 0};
    }
    last_coloured_bead = -1;
}

void reset_surface()
{
    tube_radius_mode = 0;
    discard_program();
}

// ---------------------------------------------------------------------------
// cmask
// ---------------------------------------------------------------------------

void cmask_command(int r, int g, int b, int a)
{
    if (!graphics_enabled)
        return;
    // Only the low byte counts: 256 turns a channel off, while 1 and -1 leave it on.
    glColorMask((r & 255) != 0, (g & 255) != 0, (b & 255) != 0, (a & 255) != 0);
}

// ---------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------

int surface_action(CommandArgs &a)
{
    const char *first = a.words[1];
    if (match_prefix(first, "radfunction")) {
        const char *words[MAX_WORDS];
        int count = 0;
        for (int i = 2; i <= a.nargs; ++i)
            words[count++] = a.words[i];
        surface_radfunction(words, count);
    } else if (match_prefix(first, "colour") || match_prefix(first, "color")) {
        bool clear = a.nargs >= 2 && match_prefix(a.words[2], "init");
        // Each colour is given to a bead number.
        for (int i = 2; !clear && i + 1 <= a.nargs; i += 2) {
            // This first pass only checks the bead numbers, so one that arg_real refuses ends the
            // command before any colour changes. words[i] goes with ints[i - 1]: in `surface
            // colour 12 red` the 12 is words[2] and ints[1]. A last word without a partner is
            // ignored.
            double bead;
            if (!arg_real(a, i - 1, &bead))
                return 1;
        }
        surface_colours_prepare(clear);
        if (!clear) {
            for (int i = 2; i + 1 <= a.nargs; i += 2) {
                int bead = a.ints[i - 1];
                const char *spec = a.words[i + 1];
                if (bead < 0 || bead >= bead_capacity)
                    continue;
                double r = 0, g = 0, b = 0;
                int saved_silent = sv::silent;
                sv::silent = 1;
                int ok = parse_colour_spec(spec, nullptr, nullptr, nullptr, nullptr, &r, &g, &b, nullptr, nullptr);
                // Put back before the complaint below, so that it follows the caller's setting and
                // only the parser runs with `silent` set.
                sv::silent = saved_silent;
                if (ok)
                    surface_set_bead_colour(bead, r, g, b);
                else
                    complain_s("!invalid colour specification `%s'", spec);
            }
        }
        redisplay_view();
    } else {
        complain("!unknown option, choose one of: radfunc  colour");
    }
    return 1;
}

// Without values every channel is written; with three, alpha is written too.
int cmask_action(CommandArgs &a)
{
    if (a.nargs == 0)
        cmask_command(1, 1, 1, 1);
    else if (a.nargs == 3)
        cmask_command(a.ints[0], a.ints[1], a.ints[2], 1);
    else
        cmask_command(a.ints[0], a.ints[1], a.ints[2], a.ints[3]);
    return 1;
}
