// The Nexalon tool's state, the `tsolver` (`nexalon`) command, solving and
// the GUI preference lines (see nexalon.h).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "common/common.h"
#include "common/random.h"
#include "construct/tangles.h"
#include "constructors/handshake.h"
#include "model/history.h"
#include "model/link.h"
#include "model/segment.h"
#include "panel/panel.h"
#include "tools/nexalon.h"
#include "tools/upcalls.h"
#include "tools/tools.h"

// Keeps the solver's inputs and choices in the shared `tsolver` record and turns them into command
// lines. Panel handlers edit the record and validate it, and tsolver_solve then writes a
// `construct Nexalon` line from it and runs that line. The `new` subcommand brings in the solution
// count and free parameters that the stepping buttons depend on, and opens the equation picture.
// Replacing the link closes the picture or the reaction-path tree and puts the saved tube radius
// back. The rest dispatches the tool's subcommands, loads knots by fraction and saves preferences.
TsolverState tsolver;
TsolverWidgets tsolver_widgets = {};
char tsolver_param_labels[4][8] = {"incr ?", "decr ?", "incr ?", "decr ?"};
int tsolver_zoo_target = 0;
// The list the last `tzoo` launch is to fill (no `tzoo` constructor is
// part of this system, so none is recorded).
FractionList *tzoo_reply_list = nullptr;
// The Nexalon-R page's "set bead masses" box.
int tsolver_set_bead_masses = 0;

// Widget slots start out null and stay so until a page fills them, so a null widget is passed over
// and callers need not know whether the panel exists.
void set_widget_enabled(PanelWidget *w, int enabled)
{
    if (w)
        panel_widget_set_enabled(w, enabled);
}

void tsolver_stepping_buttons(int enabled)
{
    for (PanelWidget *w : tsolver_widgets.stepping)
        set_widget_enabled(w, enabled);
}

void tsolver_refresh_panel()
{
    if (graphics_enabled)
        panel_refresh();
}

void tsolver_redraw_view()
{
    if (graphics_enabled)
        tools_redisplay_view();
}

static void run_line(const char *text)
{
    execute_command_text(text);
}

// ---------------------------------------------------------------------------
// Inputs and solving
// ---------------------------------------------------------------------------

static void zero_solution_choice()
{
    tsolver.solution_index = 0;
    tsolver.free_param_values[0] = tsolver.free_param_values[1] = 0;
}

// Each pair, A with B and Z with V, must have greatest common divisor 1; 4 and 6 give 2 and turn
// solving off. Signs are dropped for the test. The solution choice goes back to the first one,
// since an index found for the old inputs means nothing for new ones.
void tsolver_validate_inputs()
{
    tsolver_stepping_buttons(0);
    zero_solution_choice();
    tsolver.inputs_valid = gcd(abs(tsolver.A), abs(tsolver.B)) == 1 && gcd(abs(tsolver.Z), abs(tsolver.V)) == 1;
    tsolver.solve_button_state = tsolver.inputs_valid;
}

// Packs the choices into the bit mask that ends the construct line. Flavour 1 forces both filters
// and adds its own bit, 1 + 4 + 8 = 13, whatever the filter boxes say. A debug level of 2 or more
// sets both debug bits, so flavour 1 then gives 13 + 2 + 32 = 47.
int tsolver_solve_flags()
{
    bool x = tsolver.tsolver_flavour == 1;
    int flags = 0;
    if (tsolver.filter_f2g2 || x)
        flags |= 1;
    if (sv::Debug)
        flags |= 2;
    if (x)
        flags |= 4;
    if (tsolver.filter_duplicates || x)
        flags |= 8;
    if (sv::Debug >= 2)
        flags |= 32;
    if (tsolver.zero_option)
        flags |= 64;
    return flags;
}

// Relies on inputs_valid as tsolver_validate_inputs last left it, so code that changes A, B, Z or
// V must validate before calling this. Invalid inputs run nothing and only reset the stepping
// state.
void tsolver_solve()
{
    int flags = tsolver_solve_flags();
    tsolver.solve_button_state = tsolver.inputs_valid;
    if (!tsolver.inputs_valid) {
        tsolver_stepping_buttons(0);
        zero_solution_choice();
        return;
    }
    char line[256];
    // Thirteen integers of at most 11 characters each, with the words and blanks, stay under 180
    // characters, so the line is not cut short. A new field must be added to both the format and
    // the arguments in the same position.
    snprintf(line, sizeof line, "construct Nexalon %d  %d %d %d %d %d %d %d %d %d %d %d %d",
             NEXALON_HANDSHAKE_BASE + NEXALON_VERSION, tsolver.A, tsolver.B, tsolver.Z, tsolver.V, tsolver.f1,
             tsolver.g1, tsolver.f2, tsolver.g2, tsolver.solution_index, tsolver.free_param_values[0],
             tsolver.free_param_values[1], flags);
    history_add_command(line);
    run_command_line(line);
}

// Validation comes before solving because the solve tests its result; it also leaves the solution
// index and both free parameters at 0.
void tsolver_set_problem(int A, int B, int Z, int V)
{
    tsolver_stepping_buttons(0);
    zero_solution_choice();
    cluster_count = 0;
    tsolver.A = A, tsolver.B = B, tsolver.Z = Z, tsolver.V = V;
    tsolver_validate_inputs();
    tsolver_refresh_panel();
    tsolver_solve();
}

// Steps and then solves without validating, because validation would set the choice just made back
// to zero. Does nothing until `new` has reported at least one solution.
void tsolver_step_solution(int index)
{
    int n = tsolver.solution_count;
    if (n <= 0)
        return;
    int &u1 = tsolver.solution_index;
    switch (index) {
    case 0: u1 = (u1 + 1) % n; break;
    // Adding n first keeps the remainder from going negative: with n = 5 and index 0 the result is
    // (5 + 0 - 1) % 5 = 4, the last solution. The free parameters below do not wrap and may go
    // negative.
    case 1: u1 = (n + u1 - 1) % n; break;
    case 2: ++tsolver.free_param_values[0]; break;
    case 3: --tsolver.free_param_values[0]; break;
    case 4: ++tsolver.free_param_values[1]; break;
    case 5: --tsolver.free_param_values[1]; break;
    default: return;
    }
    tsolver_solve();
}

// Draws new inputs but does not solve them. A draw such as 4 and 6 for one pair is kept and leaves
// the solve button off.
void tsolver_random_knots()
{
    tsolver_stepping_buttons(0);
    zero_solution_choice();
    tsolver.A = rand_integer(-6, 6);
    tsolver.B = rand_integer(-6, 6);
    tsolver.Z = rand_integer(-6, 6);
    tsolver.V = rand_integer(-6, 6);
    tsolver_validate_inputs();
    tsolver_refresh_panel();
}

void tsolver_filter_toggled()
{
    for (PanelWidget *w : tsolver_widgets.f2g2)
        set_widget_enabled(w, tsolver.filter_f2g2);
}

// The equation picture draws its links thin, and so does a quadrant taken
// from it; the user's tube radius comes back with the first link of the
// user's (or a zoo) after the picture, unless the user chose another radius
// meanwhile.
static constexpr double EQBOX_TUBE_RADIUS = 0.4;
// Zero means that no radius is waiting to be given back.
static double radius_before_picture = 0;

void tsolver_give_back_tube_radius()
{
    // The radius is restored only while the picture's own value is still in force. If 0.25 was
    // saved and the user has since picked 0.3, then 0.3 stays; the saved value is dropped either
    // way.
    if (radius_before_picture > 0 && sv::cyl_rad == EQBOX_TUBE_RADIUS)
        sv::cyl_rad = radius_before_picture;
    radius_before_picture = 0;
}

void tsolver_new(int n, int k, char c1, char c2)
{
    tsolver.solution_count = n;
    tsolver.free_param_count = k;
    tsolver.free_param_letters[0] = c1;
    tsolver.free_param_letters[1] = c2;
    // All the stepping buttons are turned on first, then the two of the second free parameter are
    // turned off again when there is only one.
    tsolver_stepping_buttons(1);
    if (k == 1 || k == 2) {
        if (k == 1) {
            set_widget_enabled(tsolver_widgets.stepping[4], 0);
            set_widget_enabled(tsolver_widgets.stepping[5], 0);
        }
        // "incr " with one letter and the final null takes 7 of the 8 bytes. The labels go to
        // buttons 2 to 5, the same numbering as the free-parameter cases in tsolver_step_solution.
        snprintf(tsolver_param_labels[0], 8, "incr %c", c1);
        snprintf(tsolver_param_labels[1], 8, "decr %c", c1);
        snprintf(tsolver_param_labels[2], 8, "incr %c", c2);
        snprintf(tsolver_param_labels[3], 8, "decr %c", c2);
        for (int i = 0; i < 4; ++i)
            set_button_label(tsolver_widgets.stepping[2 + i], tsolver_param_labels[i]);
    } else
        complain_d("!Bad value of %d for num free params.", k);
    // A second `new` while the picture is up finds its own thin radius here and must not save it,
    // or the user's radius would be lost.
    if (sv::cyl_rad != EQBOX_TUBE_RADIUS)
        radius_before_picture = sv::cyl_rad;
    sv::cyl_rad = EQBOX_TUBE_RADIUS;
    tools_set_interaction_mode(TOOLS_MODE_EQBOX);
    tsolver_redraw_view();
}

// Links the equation picture makes for itself, marked by eqbox_own_links, neither restore the
// radius nor close the picture. The reaction-path tree closes in both cases.
void tsolver_link_replaced()
{
    if (!eqbox_own_links)
        tsolver_give_back_tube_radius();
    // With no mode slot connected the mode reads as viewing, so there is nothing to close.
    const int mode = tools_upcalls.interaction_mode ? *tools_upcalls.interaction_mode : TOOLS_MODE_VIEWING;
    const char *closed;
    if (mode == TOOLS_MODE_EQBOX && !eqbox_own_links)
        closed = "Equation picture closed: the link is shown.\n";
    else if (mode == TOOLS_MODE_RPATH)
        closed = "Reaction-path tree closed: the link is shown.\n";
    else
        return;
    // The mode changes before the redraw is asked for, so the view is drawn as a link and no
    // longer as the picture.
    tools_set_interaction_mode(TOOLS_MODE_VIEWING);
    if (graphics_enabled) {
        print_message(closed);
        tools_redisplay_view();
    }
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

void tsolver_option(const char *word)
{
    if (match_prefix(word, "cat"))
        tsolver.zoo_mode = 1;
    else if (match_prefix(word, "rat"))
        tsolver.zoo_mode = 2;
    else if (match_prefix(word, "zero")) {
        // Naming `zero` again switches it back. Nothing is solved here; the next solve picks the
        // setting up as bit 64 of its flags.
        tsolver.zero_option = !tsolver.zero_option;
        print_message("option is ");
        print_message(tsolver.zero_option ? "on\n" : "off\n");
    }
}

static bool is_integer_word(CommandArgs &args, int i)
{
    // Kinds are numbered from 0 and words from 1, hence i - 1. The cast is needed because isdigit
    // is undefined for negative char values.
    return args.kinds[i - 1] == KIND_INTEGER && args.words[i][0] != 0 &&
           (isdigit((unsigned char)args.words[i][0]) || args.words[i][0] == '-' || args.words[i][0] == '+');
}

static void reset_after_new()
{
    eqbox_reset_placement();
    execute_program_line("spec +vwt");
    run_line("nstring");
    print_message("\n");
    // The start-up script runs only when template `s` is missing, and before the bead masses are
    // applied to that template.
    if (!find_tangle_template(0, 's'))
        run_nexalon_init_script();
    apply_template_s_masses(tsolver_set_bead_masses);
}

int tsolver_action(CommandArgs &args)
{
    {
        // Building the pages runs lines, which overwrite the one record of
        // the split line.
        static CommandArgs kept;
        // args may be that shared record itself, so it is copied back before any word or count is
        // read from it.
        kept = args;
        make_nexalon_r_panel();
        make_nexalon_x_panel();
        args = kept;
    }
    int n = args.nargs;
    if (n < 1) {
        complain_s("!Unknown Nexalon option `%s'", "");
        return 1;
    }
    const char *w = args.words[1];
    // An empty first word matches no subcommand. Words past the end read as empty strings through
    // `word`, which makes taking their first character valid.
    auto is = [&](const char *name) { return w[0] && match_prefix(w, name); };
    auto word = [&](int i) -> const char * { return i <= n ? args.words[i] : ""; };
    if (is("new")) {
        if (n < 5)
            complain("!Needs four parameters.");
        else
            tsolver_new(args.ints[1], args.ints[2], word(4)[0], word(5)[0]);
        reset_after_new();
    } else if (is("init")) {
        tools_set_interaction_mode(TOOLS_MODE_VIEWING);
        run_line("delete all");
        tsolver_redraw_view();
    } else if (is("eqbox")) {
        if (n < 3)
            complain("!Needs two tangles.");
        else
            tsolver_eqbox(word(2), word(3));
    } else if (is("distances")) {
        create_fraction_lists();
        // The list's `first` goes back to 0 only after a successful read.
        if (n < 3)
            complain("!Needs a file and a count.");
        else if (tsolver_read_fractions(word(2), args.ints[2], fraction_lists[0]))
            fraction_lists[0]->first = 0;
    } else if (is("rpdata")) {
        if (n < 5)
            complain("!Needs four parameters.");
        else
            rpath_read_children(args.ints[3], word(5));
    } else if (is("rpath")) {
        if (n < 3)
            complain("!Needs P and Q.");
        else if (args_real_from(args, 1))
            rpath_build_graph(args.ints[1], args.ints[2], n >= 4 ? args.ints[3] : 0, n - 1);
    } else if (strlen(w) >= 2 && is("3drpath")) {
        // The length test keeps a lone `3` from being taken as short for `3drpath`, so `3 2 5 1`
        // gets through to the four-integer problem below.
        run_knot_distance_graph(args, n - 1);
    } else if (is("get")) {
        // The position in this table is the quadrant number handed on, and case is ignored: `LR`
        // gives 3.
        static const char *const quadrants[] = {"ul", "ur", "ll", "lr"};
        int q = -1;
        for (int i = 0; i < 4; ++i)
            if (n >= 2 && strcasecmp(word(2), quadrants[i]) == 0)
                q = i;
        if (q < 0)
            complain("!Unknown option.");
        else
            tsolver_get_quadrant(q);
        run_line("fixcofm=f");
        run_line("glue init");
    } else if (is("tzoo")) {
        if (!tzoo_reply_list)
            complain("!rstz: null pointer");
        else if (n >= 3)
            tsolver_read_fractions(word(2), args.ints[2], tzoo_reply_list);
    } else if (is("tdist")) {
        if (n >= 2 && match_prefix(word(2), "comp"))
            tsolver.distances_mode = 4;
        else if (n >= 2 && match_prefix(word(2), "uncomp"))
            tsolver.distances_mode = 2;
        else {
            complain("!Unknown option, use one of: comp  uncomp");
            return 1;
        }
        // The file path belongs to the previous mode, so it is cleared once the mode is set. An
        // unknown word returns earlier and leaves both as they were.
        tsolver.distances_file_path.clear();
    } else if (is("title") || is("annote")) {
        tsolver_text(word(2));
    } else if (is("option")) {
        if (n < 2)
            print_message("!Choose one of: cat rat zero\n");
        for (int i = 2; i <= n; ++i)
            tsolver_option(args.words[i]);
    } else if (is("action")) {
        if (n < 2)
            print_message("!Choose one of: copy memo\n");
        for (int i = 2; i <= n; ++i) {
            if (match_prefix(args.words[i], "copy"))
                tsolver_copy_3drp_files();
            else if (match_prefix(args.words[i], "memo")) {
                // The four numbers are read from fixed places, words 3 to 6, so `memo` has to come
                // directly after `action`.
                if (n >= 6)
                    tsolver_memo_3drpath(args.ints[2], args.ints[3], args.ints[4], args.ints[5]);
                else
                    complain("!Needs four parameters.");
            }
        }
    } else if (n == 4 && is_integer_word(args, 1) && is_integer_word(args, 2) && is_integer_word(args, 3) &&
               is_integer_word(args, 4)) {
        tsolver_set_problem(args.ints[0], args.ints[1], args.ints[2], args.ints[3]);
    } else {
        complain_s("!Unknown Nexalon option `%s'", w);
    }
    return 1;
}

// ZANGLE (P/Q): loads the knot the current fraction table names.
int zangle_action(CommandArgs &args)
{
    const char *w = args.nargs >= 1 ? args.words[1] : "";
    int p = 0, q = 0;
    // Both numbers must be read: `(3/7)` gives p = 3 and q = 7, while a word without the opening
    // bracket is reported as incorrect usage.
    if (sscanf(w, "(%d/%d)", &p, &q) != 2) {
        incorrect_usage("ZANGLE");
        return 1;
    }
    std::string name = fraction_display_name(p, q);
    fprintf(stderr, "%s -> %d %d, %s\n", w, p, q, name.c_str());
    if (graphics_enabled) {
        // Standard error is out of sight on the desktop.
        snprintf(message_buffer, sizeof message_buffer, "%s -> %d %d, %s\n", w, p, q, name.c_str());
        print_message(message_buffer);
    }
    // A pair the table does not hold names no knot: say what was looked
    // for, rather than running `load' with no name.
    if (name.empty()) {
        snprintf(message_buffer, sizeof message_buffer, "!no knot for the fraction %d/%d in the current fraction table",
                 p, q);
        complain(message_buffer);
        return 1;
    }
    std::string line = "load " + name;
    run_line(line.c_str());
    return 1;
}

// ---------------------------------------------------------------------------
// GUI preferences and key hooks
// ---------------------------------------------------------------------------

void tsolver_write_guipref(FILE *stream)
{
    // A line is written only when its values differ from those tested here. Whoever reads the
    // preferences must therefore start from 5, 1, 0.35, 0.4 and 1, or a missing line would mean
    // something else.
    if (tsolver.zoo_size != 5 || tsolver.zoo_mode != 1)
        fprintf(stream, "%s %s %d %d\n", "guipref Nexalon", "zoo", tsolver.zoo_size, (int)tsolver.zoo_mode);
    if (tsolver.zoo_knot_scale != 0.35 || tsolver.zoo_tube_radius != 0.4)
        fprintf(stream, "%s %s %f %f\n", "guipref Nexalon", "tube", tsolver.zoo_knot_scale,
                tsolver.zoo_tube_radius);
    if (tsolver.dist_graph_choice != 1)
        fprintf(stream, "%s %s %d\n", "guipref Nexalon", "3drpath", (int)tsolver.dist_graph_choice);
}

// Hands out pointers into the live record, so writing through them changes the settings directly.
// Addresses and sizes are paired by position, and both lists must keep the same order; the
// assertion checks the number of addresses.
void tsolver_preference_fields(void *where[TSOLVER_PREFERENCE_FIELDS], size_t sizes[TSOLVER_PREFERENCE_FIELDS])
{
    void *fields[] = {&tsolver.zoo_size, &tsolver.zoo_mode, &tsolver.zoo_knot_scale, &tsolver.zoo_tube_radius,
                      &tsolver.dist_graph_choice};
    const size_t bytes[] = {sizeof tsolver.zoo_size, sizeof tsolver.zoo_mode, sizeof tsolver.zoo_knot_scale,
                            sizeof tsolver.zoo_tube_radius, sizeof tsolver.dist_graph_choice};
    static_assert(sizeof fields / sizeof fields[0] == TSOLVER_PREFERENCE_FIELDS);
    for (int i = 0; i < TSOLVER_PREFERENCE_FIELDS; ++i) {
        where[i] = fields[i];
        sizes[i] = bytes[i];
    }
}

void tsolver_set_zoo_preference(int size, int mode)
{
    tsolver.zoo_size = size;
    // Stored unsigned, which is why tsolver_write_guipref casts it back to int for its %d.
    tsolver.zoo_mode = (uint32_t)mode;
}

void tsolver_set_tube_preference(double scale, double radius)
{
    tsolver.zoo_knot_scale = scale;
    tsolver.zoo_tube_radius = radius;
}

void tsolver_set_3d_rpath_preference(int choice)
{
    tsolver.dist_graph_choice = (uint32_t)choice;
}
