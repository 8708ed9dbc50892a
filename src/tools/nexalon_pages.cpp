// The Nexalon pages of the tangle panel (page 9, "panel set nexalon N"):
// Nexalon-Dyna (subpanel 2), Nexalon-R (4), Nexalon-X (8) and the
// Nexalon-X examples (16).  Each is built once, with graphics only (see
// nexalon.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "common/common.h"
#include "model/files.h"
#include "model/load.h"
#include "model/snapshot.h"
#include "panel/panel.h"
#include "physics/upcalls.h"
#include "tools/nexalon.h"
#include "tools/upcalls.h"
#include "tools/tools.h"

// Builds the Nexalon subpanels and turns their buttons, boxes and sliders into solver calls or
// command lines. enter_nexalon_page builds a subpanel when it is first wanted, and a flag per
// builder stops a second build. Widgets that must be switched on and off later are kept in
// tsolver_widgets. Nexalon-R is built before Nexalon-X, because its builder runs the init script
// and reads the fraction tables. The Dyna buttons share three flags with tsolver_relax_mode, which
// clears the flags of the modes it replaces.
extern int tsolver_set_bead_masses;
extern int nexalon_auto_radius;
extern double nexalon_sphere_radius;
extern char tsolver_memo_labels[6][48];

static const uint32_t NEX = page_mask(PAGE_NEXALON);
// One bit per subpanel, so that masks can be combined and tested as in SUB_R | SUB_X. The command
// "panel set nexalon N" takes the bit's position instead: 3 for SUB_X, 4 for SUB_EXAMPLES.
static const uint32_t SUB_DYNA = 2, SUB_R = 4, SUB_X = 8, SUB_EXAMPLES = 16;
static const uint32_t GREY = 0x666666;

// Set when a page is built and not cleared again, since a second build would add the same widgets
// twice.
static bool dyna_built = false, r_built = false, x_built = false, examples_built = false;

// The Dyna page's values.
static int32_t relax_inside = 0, relax_outside = 0, relax_all = 0;
// Two sets of force values, one for relaxing inside the sphere and one for outside. They are
// copied into sv::charge and sv::hooke when a mode starts or a slider moves.
static double inside_charge = 1.5, inside_hooke = 2.0, outside_charge = 15, outside_hooke = 1;
static int32_t switch_to_x_on_load = 1;

// The integer sliders drive ints; the slider code takes int32_t.
static_assert(sizeof(int) == sizeof(int32_t));

// Changes a button's text while it stands on the panel. A null widget is ignored, so callers need
// not check whether the page has been built.
void set_button_label(PanelWidget *w, const char *text)
{
    if (!w)
        return;
    PanelButton *b = widget_button(w);
    // Compared before the label is replaced. An alternate text equal to the old label follows the
    // new one, while a distinct one, such as "  ---  " on the solve button, is kept.
    bool same = b->alt_label && b->label && strcmp(b->alt_label, b->label) == 0;
    replace_string(&b->label, text);
    if (same)
        replace_string(&b->alt_label, text);
    panel_mark_buttons_dirty();
}

static void label(const char *text, uint32_t sub, double x, double y, double w = 60, double h = 10)
{
    panel_label_sub(text, NEX, sub, x, y, w, h);
}

// Makes a plain push button: no state variable, no alternate text, and the same colour for both
// states. Buttons that show a state call panel_button_sub directly.
static PanelWidget *button(const char *text, ButtonCallback cb, uint32_t arg, uint32_t sub, double x, double y,
                           double w, double h = 10)
{
    uint32_t c = panel_default_button_colour;
    return panel_button_sub(nullptr, cb, arg, text, nullptr, c, c, NEX, sub, x, y, w, h);
}

static PanelWidget *int_slider(int32_t *v, const char *text, SliderCallback cb, uint32_t sub, double x, double y,
                               double w = 74)
{
    // A slider drives either a double or an int, given as the second and third arguments; the one
    // not used is null. The range here is -6 to 6.
    return panel_slider_sub(0x982, nullptr, v, text, cb, NEX, sub, x, y, 10, w, -6, 6);
}

static PanelWidget *check_box(int32_t *flag, const char *text, RadioCallback cb, uint32_t sub, double x, double y,
                              double w = 8, double h = 8)
{
    // The radio code works on unsigned bits. The cast is sound because both types have the same
    // size and a signed object may be accessed through its unsigned type.
    return panel_radio_sub(RADIO_ANY_OF, (uint32_t *)flag, text, cb, NEX, sub, x, y, w, h);
}

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

static void validate_cb()
{
    tsolver_validate_inputs();
}

static void load_zoo_cb(uint32_t target)
{
    tsolver_load_zoo(target);
}

static void solve_cb(uint32_t)
{
    tsolver_solve();
}

static void random_cb(uint32_t)
{
    tsolver_random_knots();
}

static void step_cb(uint32_t index)
{
    tsolver_step_solution((int)index);
}

static void distance1_cb(uint32_t direction)
{
    // "prev" passes 0 and "next" passes 1, which become steps of -1 and 1.
    tsolver_step_distance1(direction ? 1 : -1);
}

static void filter_cb(uint32_t, uint32_t *)
{
    tsolver_filter_toggled();
}

static void zoo_page_cb(uint32_t direction)
{
    tsolver_zoo_page(direction);
}

static void memo_cb(uint32_t index)
{
    tsolver_replay_3drpath((int)index);
}

static void path_to_unknot_cb(uint32_t)
{
    tsolver_path_to_unknot();
}

static void toggle_nodes_cb(uint32_t)
{
    tsolver_redraw_view();
    execute_command_text("mode ~k");
}

static void examples_page_cb(uint32_t)
{
    execute_command_text("panel set nexalon 4");
}

// Serves both as the callback of the two inside sliders and as the first step of mode 0, so a
// moved slider takes effect at once.
static void set_inside_values()
{
    sv::hooke = inside_hooke;
    sv::charge = inside_charge;
}

static void set_outside_values()
{
    sv::hooke = outside_hooke;
    sv::charge = outside_charge;
}

// The modes are 0 inside the sphere, 1 outside, 2 stop and 3 everything. Relaxation is first
// stopped and the wall removed, then the chosen mode sets its masses, forces and wall. Modes 0, 1
// and 3 start again only if their own flag is set, so with the flag off the same call just stops.
// Clearing the other flags keeps at most one mode marked as running.
void tsolver_relax_mode(uint32_t m)
{
    // The commands below would print their replies. The old value is put back at the end, which
    // each case reaches because it breaks instead of returning.
    int was_silent = sv::silent;
    sv::silent = 1;
    execute_command_text("go 0");
    // Modes 2 and 3 run without a wall; modes 0 and 1 turn it on again after choosing walindex.
    sv::wall = 0;
    switch (m) {
    case 0:
        relax_outside = relax_all = 0;
        set_inside_values();
        execute_command_text("mass insphere 1");
        execute_command_text("mass outsphere 0");
        execute_command_text("mass on");
        // The two sphere modes mirror each other: walindex 101 with mass 1 inside here, 102 with
        // mass 1 outside in mode 1.
        sv::walindex = 101;
        sv::wall = 1;
        if (relax_inside)
            execute_command_text("go");
        break;
    case 1:
        relax_inside = relax_all = 0;
        set_outside_values();
        execute_command_text("mass insphere 0");
        execute_command_text("mass outsphere 1");
        execute_command_text("mass on");
        sv::walindex = 102;
        sv::wall = 1;
        if (relax_outside)
            execute_command_text("go");
        break;
    case 2:
        // No button leads here; enter_nexalon_page uses this mode to stop a running relaxation.
        // The force values stay as they were.
        relax_inside = relax_outside = relax_all = 0;
        execute_command_text("mass off");
        break;
    case 3:
        relax_inside = relax_outside = 0;
        // Relaxing everything has no sliders of its own and borrows the outside values.
        set_outside_values();
        execute_command_text("mass off");
        if (relax_all)
            execute_command_text("go");
        break;
    default: break;
    }
    sv::silent = was_silent;
}

static void auto_radius_cb(uint32_t, uint32_t *)
{
    // The slider can be used only while the radius is not chosen automatically.
    set_widget_enabled(tsolver_widgets.sphere_radius, !nexalon_auto_radius);
    print_message(nexalon_auto_radius ? "\nSphere radius will be chosen by Nexalon automatically\n\n"
                                      : "\nSphere radius will be set to slider value\n\n");
}

void nexalon_sphere_radius_changed()
{
    // Flavour 1 is what enter_nexalon_page sets for each subpanel except Nexalon-R, so the slider
    // on the Dyna page passes this test once Nexalon-R has been left.
    if (tsolver.tsolver_flavour != 1) {
        complain("!Feature available only in Nexalon-X");
        return;
    }
    // The sphere is optional; without one there is no radius to copy, but the view is still
    // redrawn.
    if (physics_upcalls.utility_sphere)
        physics_upcalls.utility_sphere->radius = nexalon_sphere_radius;
    tsolver_redraw_view();
}

// ---------------------------------------------------------------------------
// The pages
// ---------------------------------------------------------------------------

void make_nexalon_dyna_panel()
{
    // Without graphics the flag stays false, so a later call with graphics can still build the
    // page.
    if (dyna_built || !graphics_enabled)
        return;
    dyna_built = true;
    uint32_t c = panel_default_button_colour, S = SUB_DYNA;
    label("Nexalon-Dyna", S, 4, 275, 60, 15);
    // The button's state is relax_inside itself, the flag that tsolver_relax_mode tests and other
    // modes clear. The argument 0 selects the mode; the two buttons below pass 1 and 3.
    panel_button_sub(&relax_inside, tsolver_relax_mode, 0, "stop relaxing", "relax inside", c, c, NEX, S, 4, 263, 48,
                     10);
    label("using parameters:", S, 56, 263, 48, 10);
    panel_slider_sub(0x181, &inside_charge, nullptr, " charge", set_inside_values, NEX, S, 4, 251, 10, 74, 0.01, 2);
    panel_slider_sub(0x181, &inside_hooke, nullptr, " hooke", set_inside_values, NEX, S, 82, 251, 10, 74, 0.01, 2);
    panel_button_sub(&relax_outside, tsolver_relax_mode, 1, "stop relaxing", "relax outside", c, c, NEX, S, 4, 227,
                     48, 10);
    label("using parameters:", S, 56, 227, 48, 10);
    panel_slider_sub(0x181, &outside_charge, nullptr, " charge", set_outside_values, NEX, S, 4, 215, 10, 74, 0.01,
                     2);
    panel_slider_sub(0x181, &outside_hooke, nullptr, " hooke", set_outside_values, NEX, S, 82, 215, 10, 74, 0.01, 2);
    panel_button_sub(&relax_all, tsolver_relax_mode, 3, "stop relaxing", "relax all", c, c, NEX, S, 4, 191, 48, 10);
    // Writes straight into sv::dstep, so no callback is needed.
    panel_slider_sub(0x181, nullptr, &sv::dstep, " dstep", nullptr, NEX, S, 4, 167, 10, 74, 1, 10);
    label("Sphere radius (Nexalon-X only)", S, 4, 146, 40, 10);
    check_box(&nexalon_auto_radius, " auto set", auto_radius_cb, S, 4, 131);
    tsolver_widgets.sphere_radius = panel_slider_sub(0x81, &nexalon_sphere_radius, nullptr, " radius",
                                                     nexalon_sphere_radius_changed, NEX, S, 35, 131, 10, 121, 1, 14);
    // Starts disabled; auto_radius_cb enables it when the box is unticked.
    set_widget_enabled(tsolver_widgets.sphere_radius, 0);
}

// The zoo rows that Nexalon-R and Nexalon-X share, from y.
static void zoo_rows(uint32_t S, double y, double kind_y)
{
    // zoo_size is the side of a square grid, so 3 to 9 means 9 to 81 cells a page.
    panel_slider_sub(0x82, nullptr, &tsolver.zoo_size, " zoo size", nullptr, NEX, S, 4, y, 10, 80, 3, 9);
    // The four-row group needs its own y to end level with the two-row group beside it, as y is a
    // bottom edge. On Nexalon-R, 52.286 + 27.428 and 66 + 13.714 both give 79.714.
    panel_radio_sub(RADIO_ONE_OF, &nexalon_zoo_kind, " knot| link| new1| new2", tsolver_zoo_kind_changed, NEX, S, 89,
                    kind_y, 6.857, 27.428);
    panel_radio_sub(RADIO_ONE_OF, &tsolver.zoo_mode, " cat| rat", nullptr, NEX, S, 114, y, 6.857, 13.714);
    label("zoo mode", S, 134, y, 50, 15);
}

// Both pages place these rows, and both sets of sliders drive the same tsolver.A and tsolver.B, so
// a value set on one page holds on the other.
static void first_knot_rows(uint32_t S)
{
    label("Enter first knot, N(A/B)", S, 4, 263);
    label("Use rollers or click for zoo --> ", S, 4, 253);
    button("Load Zoo", load_zoo_cb, 0, S, 108, 253, 48);
    int_slider(&tsolver.A, " A", validate_cb, S, 4, 241);
    int_slider(&tsolver.B, " B", validate_cb, S, 82, 241);
}

void run_nexalon_init_script()
{
    // The template script builds its arcs in the link: the user's link is
    // parked meanwhile.
    int parked = snapshot_save(".nexalon-user");
    // Kept so that what the script and the restored snapshot do to the serial does not pass for a
    // load by the user.
    const int serial = link_load_serial;
    execute_command_text("<Nexalon-init.qvs");
    if (parked)
        snapshot_load_replace(".nexalon-user");
    link_load_serial = serial;
}

void make_nexalon_r_panel()
{
    if (r_built || !graphics_enabled)
        return;
    r_built = true;
    const uint32_t S = SUB_R;
    uint32_t c = panel_default_button_colour;
    // The script and the tables serve Nexalon-X as well, whose builder does not load them. This is
    // why enter_nexalon_page calls this builder first for either page.
    run_nexalon_init_script();
    read_both_fraction_tables();
    label("Nexalon-R", S, 4, 275, 60, 15);
    first_knot_rows(S);
    label("Enter second knot, N(Z/V)", S, 4, 229);
    label("Use rollers or click for zoo --> ", S, 4, 219);
    // The second argument is the zoo target that tsolver_load_zoo receives: 1 for Z/V here, 2 and
    // 3 for the f/g rows below.
    button("Load Zoo", load_zoo_cb, 1, S, 108, 219, 48);
    int_slider(&tsolver.Z, " Z", validate_cb, S, 4, 207);
    int_slider(&tsolver.V, " V", validate_cb, S, 82, 207);
    label("Choose", S, 4, 195);
    label("Use rollers or click for zoo --> ", S, 4, 185);
    button("Load Zoo", load_zoo_cb, 2, S, 108, 185, 48);
    int_slider(&tsolver.f1, " f1", validate_cb, S, 4, 173);
    int_slider(&tsolver.g1, " g1", validate_cb, S, 82, 173);
    label("Choose", S, 4, 161);
    label("Use rollers or click for zoo --> ", S, 4, 151);
    // The f2/g2 widgets are kept, unlike those for f1/g1, because they start disabled and need to
    // be switched on later.
    tsolver_widgets.f2g2[0] = button("Load Zoo", load_zoo_cb, 3, S, 108, 151, 48);
    tsolver_widgets.f2g2[1] = int_slider(&tsolver.f2, " f2", validate_cb, S, 4, 139);
    tsolver_widgets.f2g2[2] = int_slider(&tsolver.g2, " g2", validate_cb, S, 82, 139);
    for (PanelWidget *w : tsolver_widgets.f2g2)
        set_widget_enabled(w, 0);
    check_box(&tsolver.filter_f2g2, " filter f2/g2", filter_cb, S, 4, 127);
    check_box(&tsolver_set_bead_masses, " set bead masses", nullptr, S, 39, 127);
    check_box(&tsolver.filter_duplicates, " filter duplicates", nullptr, S, 84, 127);
    panel_button_sub(&tsolver.solve_button_state, solve_cb, 0, "Solve", "  ---  ", c, GREY, NEX, S, 4, 103, 35, 10);
    button("Random", random_cb, 0, S, 43, 103, 35);
    // The order matters: the position in this array is the index passed to tsolver_step_solution,
    // with 0 for up, 1 for down and 2 to 5 for the four parameters.
    const char *names[6] = {"up", "down", tsolver_param_labels[0], tsolver_param_labels[1], tsolver_param_labels[2],
                            tsolver_param_labels[3]};
    for (int k = 0; k < 6; ++k) {
        // Six buttons 22 wide at a pitch of 26 fill the row: the last starts at 134 and ends at
        // 156.
        tsolver_widgets.stepping[k] = button(names[k], step_cb, (uint32_t)k, S, 4 + 26 * k, 88, 22);
        set_widget_enabled(tsolver_widgets.stepping[k], 0);
    }
    zoo_rows(S, 66, 52.286);
    // The row of "--> Nexalon-X/-R/-Dyna" (y 40 to 48) stands on every
    // subpanel: the zoo buttons and their caption go below it, into the
    // free rows above undo/reset/help/exit (at y 44 they lay over that row,
    // and the caption ran into the zoo-kind group at y 54).
    label("Buttons below will be moved to view window:", S, 4, 35.5, 60, 4);
    button("zoo up", zoo_page_cb, 0, S, 4, 26.5, 35, 8);
    button("zoo down", zoo_page_cb, 1, S, 43, 26.5, 35, 8);
}

void make_nexalon_x_panel()
{
    if (x_built || !graphics_enabled)
        return;
    x_built = true;
    const uint32_t S = SUB_X;
    uint32_t c = panel_default_button_colour;
    // The distance-1 zoo and its stepping use these lists. Lists that exist already are kept.
    create_fraction_lists();
    label("Nexalon-X", S, 4, 275, 60, 15);
    first_knot_rows(S);
    label("Find all knots of distance 1 from above knot", S, 4, 229);
    // Target 4 makes tsolver_load_zoo run the distance search before it shows the zoo.
    button("Find Now", load_zoo_cb, 4, S, 4, 217, 48);
    button("Path to unknot", path_to_unknot_cb, 0, S, 56, 217, 100);
    label("Previous reaction paths:", S, 4, 205);
    for (int k = 0; k < 6; ++k) {
        // Two rows of three: k = 4 stands in column 1 of the lower row, at x 56 and y 181.
        tsolver_widgets.memo[k] = button(tsolver_memo_labels[k], memo_cb, (uint32_t)k, S, 4 + 52 * (k % 3),
                                         k < 3 ? 193 : 181, 48);
        set_widget_enabled(tsolver_widgets.memo[k], 0);
    }
    label("Optional: Enter second knot, N(Z/V)", S, 4, 169);
    label("Use rollers or click for zoo --> ", S, 4, 159);
    button("Load Zoo", load_zoo_cb, 1, S, 108, 159, 48);
    int_slider(&tsolver.Z, " Z", validate_cb, S, 4, 147);
    int_slider(&tsolver.V, " V", validate_cb, S, 82, 147);
    panel_button_sub(&tsolver.solve_button_state, solve_cb, 0, "Find solutions", "  ---  ", c, GREY, NEX, S, 56, 133,
                     48, 10);
    label("For more solutions:", S, 4, 121);
    label("same knot pair (new U):", S, 4, 111);
    // Slots 0 to 5 belong to the Nexalon-R buttons, so these take 6 and 7, while the step
    // arguments stay 0 for up and 1 for down.
    tsolver_widgets.stepping[6] = button("up", step_cb, 0, S, 4, 99, 27.2);
    tsolver_widgets.stepping[7] = button("down", step_cb, 1, S, 35.2, 99, 27.2);
    label("Same A/B, set Z/V to", S, 97.6, 117);
    label("prev/next knot in dist. 1 zoo", S, 97.6, 111);
    tsolver_widgets.distance1[0] = button("prev", distance1_cb, 0, S, 97.6, 99, 27.2);
    tsolver_widgets.distance1[1] = button("next", distance1_cb, 1, S, 128.8, 99, 27.2);
    // Nothing can be stepped yet. The prev and next buttons are enabled once ctsfrz handles a cell
    // of the distance-1 zoo, and tsolver_load_zoo disables them again.
    for (PanelWidget *w : {tsolver_widgets.stepping[6], tsolver_widgets.stepping[7], tsolver_widgets.distance1[0],
                           tsolver_widgets.distance1[1]})
        set_widget_enabled(w, 0);
    zoo_rows(S, 63, 49.286);
    // Above the row of "--> Nexalon-X/-R/-Dyna" (y 40 to 48).
    panel_radio_sub(RADIO_ONE_OF, &tsolver.dist_graph_choice, " 2D| 3D", nullptr, NEX, S, 109, 49, 6.857, 13.714);
    label("dist graph", S, 129, 49, 50, 15);
    // The zoo buttons stand in the free room left of the dist-graph group,
    // above the row of "--> Nexalon-X/-R/-Dyna" (y 40 to 48), and the last
    // two buttons clear of the bottom row (y 15 to 24): at y 41 and 24 they
    // lay over those rows.
    button("zoo up", zoo_page_cb, 0, S, 4, 50.5, 35);
    button("zoo down", zoo_page_cb, 1, S, 43, 50.5, 35);
    button("toggle nodes", toggle_nodes_cb, 0, S, 4, 27.5, 74, 10);
    button("--> examples", examples_page_cb, 0, S, 82, 27.5, 74, 10);
}

// The example knot files: rpath (0-9), neigh (10-39) and spath (40-62).
static const char *const example_names[63] = {
    "011", "022", "033", "044", "055", "066", "077", "088", "099", "126", "000-07", "000-11", "000-20",
    "000-30", "000-70", "001-10", "001-25", "001-50", "002-10", "002-25", "002-50", "003-10", "003-25", "003-50",
    "004-25", "004-50", "005-25", "006-20", "007-20", "007-99", "008-99", "009-89", "010-77", "016-333",
    "020-200", "020-99", "056-251", "082-43", "096-268", "102-10", "1-1_3-1_D2", "1-1_3-2_D2", "1-1_5-3_D2",
    "1-1_7-1_D3", "1-1_7-6_D3", "13-1_13-12_D12", "2tref_D3", "3-1_5-1_D1+2", "5-1_5-4_D4", "5-3_13-8_D2",
    "5-4_3-1_D3", "9-1_9-8_D8", "A", "B", "C", "D8", "E", "F", "J", "M", "N", "P", "Q",
};

static std::string example_file(int k)
{
    // The prefix depends on the position in example_names, so a new name must go into its own
    // group and these bounds must move with it. Index 9 gives "rpath126.k" and index 10 gives
    // "neigh000-07.k".
    const char *pattern = k < 10 ? "rpath%s.k" : k < 40 ? "neigh%s.k" : "spath%s.k";
    char name[64];
    snprintf(name, sizeof name, pattern, example_names[k]);
    return name;
}

static void example_cb(uint32_t k)
{
    // 62 is the last index of example_names; the check keeps example_file within the array.
    if (k > 62) {
        complain("!This can't happen!");
        return;
    }
    if (switch_to_x_on_load)
        execute_command_text("panel set nexalon 3");
    std::string line = "load " + example_file((int)k);
    execute_command_text(line.c_str());
    // A press on the panel runs no typed line, after which the view would
    // be redrawn: the loaded scene is shown at once.
    tsolver_redraw_view();
}

void make_nexalon_examples_panel()
{
    if (examples_built || !graphics_enabled)
        return;
    examples_built = true;
    const uint32_t S = SUB_EXAMPLES;
    print_message("Adding Nexalon-X examples panel objects.\n");
    label("Nexalon-X examples", S, 4, 275, 60, 15);
    label("3D reaction paths up to Nth knot", S, 4, 263);
    // y is moved down before the first button is placed: k = 0 starts a row, so that row stands at
    // 252, under the caption at 263.
    double x = 4, y = 266;
    int R = 5;
    // R buttons share a width of 160 with gaps of 4 between them and at both ends. R = 5 gives
    // 27.2, R = 3 gives 48 and R = 11 about 10.2.
    double w = (160 - (R + 1) * 4.0) / R;
    for (int k = 0; k < 63; ++k) {
        // A new group first makes room for its caption. The second row stands at y 238, so the
        // caption goes to 223, y becomes 226, and the new row drops to 212, just below the
        // caption.
        if (k == 10) {
            label("Toplogical neighbourhoods of Nth knot", S, 4, y - 15);
            y -= 15 - 3;
        } else if (k == 40) {
            label("Shortest paths", S, 4, y - 15);
            y -= 15 - 3;
        }
        bool new_row;
        if (k < 40)
            new_row = k % R == 0;
        else {
            // The shortest-path names are long: three to a row; the
            // eleven one- and two-letter names share one row.
            R = k < 52 ? 3 : 11;
            w = (160 - (R + 1) * 4.0) / R;
            // The row starts are listed because k % R does not fit here: 40 is no multiple of 3,
            // and R changes at 52.
            new_row = k == 40 || k == 43 || k == 46 || k == 49 || k == 52;
        }
        if (new_row) {
            x = 4;
            y -= 14;
        }
        PanelWidget *b = button(example_names[k], example_cb, (uint32_t)k, S, x, y, w);
        FILE *f = nullptr;
        std::string name = example_file(k);
        // A button whose file cannot be opened is greyed out, without a complaint. The test runs
        // once, while the page is built, so a file added later does not enable it.
        if (!open_file_quietly(name.c_str(), "r", &f) || !f)
            set_widget_enabled(b, 0);
        else
            fclose(f);
        x += w + 4;
    }
    // Above the row of "--> Nexalon-X/-R/-Dyna" (y 40 to 48).
    check_box(&switch_to_x_on_load, " switch to Nexalon-X upon load", nullptr, S, 4, y - 10, 30, 6);
    execute_command_text("<nexalon_examples.qvs");
}

void enter_nexalon_page(uint32_t subpanel)
{
    if (subpanel & SUB_DYNA)
        make_nexalon_dyna_panel();
    // Either bit builds both pages, R first for its script and tables.
    if (subpanel & (SUB_R | SUB_X)) {
        make_nexalon_r_panel();
        make_nexalon_x_panel();
    }
    if (subpanel & SUB_EXAMPLES)
        make_nexalon_examples_panel();
    // Changing the page stops a Dyna relaxation. The test avoids sending "go 0" and "mass off"
    // when none of the flags is set.
    if (relax_inside || relax_outside || relax_all)
        tsolver_relax_mode(2);
    // Flavour 2 stands for Nexalon-R; the other subpanels, Dyna and examples included, count as
    // flavour 1.
    tsolver.tsolver_flavour = subpanel & SUB_R ? 2 : 1;
}
