// The `celtic` command: grids, tracing, copying, transforms, the
// designer's options and colours, and the launch of the grid constructor.
//
// Subcommands are matched in the fixed order of `celtic_subcommands`; the
// first name the word abbreviates wins, the constructor kinds ignoring
// case ("c" is cgrid, "co" copy, "i" Image, "in" info).
#include <cctype>
#include <cstring>
#include <string>

#include "common/common.h"
#include "common/settings_vars.h"
#include "constructors/handshake.h"
#include "model/colour.h"
#include "panel/panel.h"
#include "tools/celtic.h"
#include "tools/celtic_upcalls.h"
#include "tools/tools.h"

// Turns the words of a `celtic` line into calls on the grid, tracing and copying functions:
// celtic_command finds the subcommand, fills in defaults for arguments left out and passes the
// rest on. The command name is word 0 but the parsed numbers start at word 1, so the helpers that
// read args.reals directly use an index one lower than the dispatcher does. The colour table is
// shared with the window's drawing code. Launching the constructor feeds text back to the
// interpreter, which can re-enter this code for the copy.
double celtic_colours[9][3] = {
    {0.0, 0.4, 0.4}, {0.0, 1.0, 1.0}, {1.0, 0.6, 0.0}, {0.2, 0.2, 0.2},       {1.0, 1.0, 1.0},
    {1.0, 0.0, 0.0}, {0.0, 0.5, 0.0}, {1.0, 1.0, 1.0}, {0.2667, 0.2667, 0.2667},
};
// A name's position is its row in celtic_colours and must also match the COL_ enumeration of the
// designer's window, so the three change together: kp is 7 and bg is 8.
static const char *const colour_targets[9] = {"p", "ph", "pb", "s", "sh", "sb", "t", "kp", "bg"};

int celtic_colour_slot(const char *which)
{
    // Compared exactly, in the order p ph pb s sh sb t bg kp.
    static const int order[9] = {0, 1, 2, 3, 4, 5, 6, 8, 7};
    for (int i : order)
        if (strcmp(which, colour_targets[i]) == 0)
            return i;
    return -1;
}

namespace {

// Each value indexes celtic_subcommands, so both lists need the same order. Moving an entry
// changes which name a short word picks, and SUB_BOX to SUB_IMAGE must stay contiguous because
// is_constructor_kind tests a range.
enum Sub {
    SUB_GRID, SUB_CGRID, SUB_DIAGRAM, SUB_COPY, SUB_DUAL, SUB_ROTATE, SUB_TRANSLATE, SUB_SCALE, SUB_SPROJECT,
    SUB_RANDOM, SUB_AUTO, SUB_SHOW, SUB_CLEAR, SUB_BORDER, SUB_BOX, SUB_STAR, SUB_VOXEL, SUB_PENROSE, SUB_AMMANN,
    SUB_TUBE, SUB_IMAGE, SUB_INFO, SUB_INSIDE, SUB_OUTSIDE, SUB_SMALLEST, SUB_NONUGATORIES, SUB_COLOUR, SUB_COLOR,
    SUB_COUNT
};

const char *const celtic_subcommands[SUB_COUNT] = {
    "grid",  "cgrid", "diagram", "copy",   "dual",   "rotate", "translate", "scale",  "sproject", "random",
    "auto",  "show",  "clear",   "border", "box",    "star",   "voxel",     "Penrose", "Ammann",  "tube",
    "Image", "info",  "inside",  "outside", "smallest", "nonugatories", "colour", "color",
};

bool is_constructor_kind(int sub) { return sub >= SUB_BOX && sub <= SUB_IMAGE; }

// Where several names fit, the lowest entry wins: `s` is scale rather than show or star, `b` is
// border rather than box. Gives -1 when nothing fits.
int find_subcommand(const char *word)
{
    for (int i = 0; i < SUB_COUNT; ++i) {
        bool match = is_constructor_kind(i) ? match_prefix_ci(word, celtic_subcommands[i])
                                            : match_prefix(word, celtic_subcommands[i]);
        if (match)
            return i;
    }
    return -1;
}

void celtic_colour(CommandArgs &args, int n)
{
    // n counts the subcommand but not `celtic`, so target and colour are both present only from n
    // = 3 up.
    if (n <= 2) {
        print_message("usage: celtic colour WHICH COLOUR_NAME\n");
        print_message("       where WHICH is one of p ph pb s sh sb t kp bg\n");
        print_message("       p == primary, s == secondary, t == tertiary\n");
        print_message("       h == hover, b == breakline\n");
        print_message("       kp == knot path, bg = background\n");
        return;
    }
    double r, g, b;
    if (!parse_colour_spec(args.words[3], nullptr, nullptr, nullptr, nullptr, &r, &g, &b, nullptr, nullptr))
        return;
    int slot = celtic_colour_slot(args.words[2]);
    if (slot >= 0) {
        celtic_colours[slot][0] = r;
        celtic_colours[slot][1] = g;
        celtic_colours[slot][2] = b;
    }
    celtic_redisplay(0);
}

// Runs the grid constructor; off the designer's page the new grid is
// copied into the link at once.
void celtic_construct(CommandArgs &args)
{
    const char *name = args.words[2];
    // The name becomes one word of the launch line: a separator, a quote
    // or a comment sign in it would make the rest of it more words or
    // another command.
    if (strpbrk(name, " ;\"%\t")) {
        complain_s("!bad name `%s' for the grid constructor", name);
        return;
    }
    std::string kind = args.words[1];
    for (char &ch : kind)
        ch = (char)tolower((unsigned char)ch);
    // The constructor runs quietly with the global verbose setting at 0; it must be restored
    // before the copy below, whose own report depends on it.
    int saved_verbose = sv::verbose;
    sv::verbose = 0;
    char line[WORD_SLOT * 3];
    snprintf(line, sizeof line, "cons CelticGrid %d %s %s %f %f %f %f",
             CELTIC_GRID_HANDSHAKE_BASE + CELTIC_GRID_VERSION, kind.c_str(), name, args.reals[1], args.reals[2],
             args.reals[3], args.reals[4]);
    execute_command_text(line);
    sv::verbose = saved_verbose;
    if (current_panel != page_mask(PAGE_CELTIC))
        execute_command_text("celt copy");
}

void celtic_inside_outside_command(CommandArgs &args, int n)
{
    // The switch is the last word, so the count decides where it is read: element 3 for n = 4; for
    // n = 6 the centre takes elements 3 and 4 and the switch is element 5. Without a centre, (0,
    // 0) is used.
    if (n != 4 && n != 6) {
        print_message("usage: celtic inside|outside RADMIN RADMAX on|off\n");
        print_message("       celtic inside|outside RADMIN RADMAX XCEN YCEN on|off\n");
        return;
    }
    double xc = 0, yc = 0;
    int on = args.ints[3];
    if (n == 6) {
        xc = args.reals[3];
        yc = args.reals[4];
        on = args.ints[5];
    }
    celtic_inside_outside(args.words[1][0], args.reals[1], args.reals[2], xc, yc, on);
}

// The value of word k (1 the subcommand), indexed as the words are.
template <typename T> struct WordValues {
    const T *values;
    // A word number outside 1 to MAX_WORDS reads as zero instead of reaching past the array.
    T operator[](int k) const { return k >= 1 && k <= MAX_WORDS ? values[k - 1] : T{}; }
};

}  // namespace

int celtic_command(CommandArgs &args)
{
    const int n = args.nargs;
    const char *w1 = args.words[1];
    int sub = find_subcommand(w1);
    // Word k after `celtic` is element k - 1 of the value arrays.
    const WordValues<int32_t> ints{args.ints};
    const WordValues<double> reals{args.reals};
    switch (sub) {
    case SUB_GRID:
    case SUB_CGRID: {
        // `celtic grid 8` has n = 2 and gives 8 by 8 with p = 4; with no number the page's column
        // count serves for both sides.
        int columns = n < 2 ? celtic_page_columns : ints[2];
        int rows = n <= 2 ? columns : ints[3];
        double p = n <= 3 ? 4.0 : reals[4];
        celtic_make_grid(columns, rows, sub == SUB_GRID ? CELTIC_KIND_RECT : CELTIC_KIND_CIRC, n, p, reals[5]);
        break;
    }
    case SUB_DIAGRAM:
        celtic_trace_paths(nullptr, nullptr);
        celtic_redisplay(0);
        break;
    case SUB_COPY:
        celtic_copy_to_arena(6);
        break;
    case SUB_DUAL:
        celtic_dual();
        break;
    case SUB_ROTATE:
        celtic_rotate_grid(reals[2]);
        break;
    case SUB_TRANSLATE:
        celtic_translate_grid(reals[2], reals[3]);
        break;
    case SUB_SCALE: {
        // A missing second or third factor copies the one before it: `celtic scale 2 3` scales by
        // 2, 3 and 3.
        double sx = reals[2], sy = n >= 3 ? reals[3] : sx, sz = n >= 4 ? reals[4] : sy;
        celtic_scale_grid(sx, sy, sz);
        break;
    }
    case SUB_SPROJECT:
        celtic_sproject(n - 1 < 1 ? 10.0 : reals[2]);
        break;
    case SUB_RANDOM:
        celtic_random(args.words[2], n - 1, reals[3]);
        break;
    case SUB_AUTO:
        celtic_auto_diagram = ints[2];
        break;
    case SUB_SHOW:
        celtic_show_mask = ints[2];
        break;
    case SUB_CLEAR:
        celtic_clear(args.words[2]);
        break;
    case SUB_BORDER: {
        double numbers[4] = {reals[2], reals[3], reals[4], reals[5]};
        int count = n - 1 < 4 ? n - 1 : 4;
        celtic_border_grid(count, numbers);
        break;
    }
    case SUB_INFO:
        break;
    case SUB_INSIDE:
    case SUB_OUTSIDE:
        celtic_inside_outside_command(args, n);
        break;
    case SUB_SMALLEST:
        // Without a number the limit stays as it is and is just reported; celtic_copy_to_arena
        // refuses a trace that falls below it.
        if (n >= 2)
            celtic_smallest_allowed = ints[2];
        print_message_d("smallest number of points allowed in any component is %d\n", celtic_smallest_allowed);
        break;
    case SUB_NONUGATORIES:
        // Stored as 0 or 1; 1 makes the copy refuse nugatory crossings, and the reply `yes
        // nugatories` means they are allowed.
        if (n >= 2)
            celtic_no_nugatories = ints[2] != 0;
        print_message(celtic_no_nugatories ? "no" : "yes");
        print_message(" nugatories\n");
        break;
    case SUB_COLOUR:
    case SUB_COLOR:
        celtic_colour(args, n);
        break;
    default:
        // The constructor kinds have no case labels and land here, as does -1, which lies outside
        // their range and gets the complaint.
        if (is_constructor_kind(sub)) {
            celtic_construct(args);
            break;
        }
        complain_s("!unknown option: `%s'", w1);
        break;
    }
    return 1;
}
