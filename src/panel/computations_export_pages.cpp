// The Computations page (panel 22) and the Export page (panel 21): buttons
// that each run one command of the measures or of the exports and say
// which command they ran, so that the pages teach the command language.
//
// Layout, top down: the title and group labels at the left with the
// buttons in rows of four beside them; on the Export page the StL block
// and the surface sliders below the buttons.
#include <cstdio>

#include "export/export.h"
#include "extras/extras.h"
#include "panel/panel.h"
#include "panel/upcalls.h"
#include "physics/crossings.h"
#include "physics/physics.h"

// Set by each builder on its first call, so that a repeated call does not add the same controls
// again.
static bool computations_built = false, export_built = false;

// The explanation is shown for the first clicks of the computation buttons.
constexpr int COMPUTATION_EXPLAINED_CLICKS = 5;
// One count shared by all the computation buttons, not one for each.
static int computation_clicks = 0;

static const char EPS_EXAMPLES_ADDRESS[] = "https://quorvane.org/gallery/postscript/";
static const char PROJECT_FOLDER_TUTORIAL[] = "https://quorvane.org/videos/project-directory";

// The StL space-bounds bit of special_mode and the switch that shows it.
constexpr int SPECIAL_STL_BOUNDS = 0x4000000;
// The switch belongs to the radio control, while the bit in special_mode is kept apart from it.
// The two have to change together, because show_stl_bounds_toggle flips the bit without looking at
// the switch.
static uint32_t stl_bounds_switch = 0;

// The upcall may be unset, in which case no redisplay is requested.
static void view_redisplay()
{
    if (panel_upcalls.redisplay_view)
        panel_upcalls.redisplay_view();
}

// Looks the id up by search, not by index, so the table may have gaps and any order. Id 9 opens a
// preferences script and is dealt with before the table; an id found nowhere does nothing. A new
// button needs an entry here as well as in the rows of build_computations_panel.
void computation_button(uint32_t id)
{
    static const struct {
        uint32_t id;
        const char *command;
    } commands[] = {
        {0, "writhe"}, {1, "homfly"}, {2, "alex"},   {3, "lnknum"}, {4, "length"},   {5, "angle"},
        {6, "thick"},  {7, "energy"}, {8, "dowker"}, {10, "acn"},   {11, "abn"},     {12, "alex -1"},
    };
    if (id == 9) {
        open_preferences_script(id);
        return;
    }
    for (const auto &c : commands) {
        if (c.id != id)
            continue;
        // The old count is compared, so clicks 1 to 5 print the explanation and the sixth is the
        // first without it. Only ids found in the table advance the count.
        if (computation_clicks++ < COMPUTATION_EXPLAINED_CLICKS)
            print_message_s("\n\n\nClicking that button is equivalent to entering `%s' into the Command Window\n\n",
                            c.command);
        execute_command_text(c.command);
        return;
    }
}

// Turns the one-bit selection of the projection radio into an index, which picks the wording and
// is passed to set_xing_projection.
void set_crossing_projection_note(uint32_t, uint32_t *selection)
{
    static const char *const directions[] = {"x direction (to the yz plane)", "y direction (to the zx plane)",
                                             "z direction (to the xy plane)",
                                             "view direction (to the camera view plane)"};
    int index = 0;
    // Counts the shifts needed to bring the set bit down to bit 0: 4 becomes 2, then 1, giving
    // index 2, the z direction. An empty selection gives 0, the x direction, and the cap at 3
    // keeps the index inside directions.
    for (uint32_t bits = *selection; bits > 1 && index < 3; bits >>= 1)
        ++index;
    print_message("\n\n *** crossing (xing) projection set to ");
    print_message(index == XING_VIEW ? "a perspective projection in the " : "an orthogonal projection in the ");
    print_message(directions[index]);
    set_xing_projection(index);
    print_message(".\n     This is used for dowker, writhe, lnknum, and all polynomial calculations.\n");
}

// In each row, labels and ids run in parallel: the k-th id is what computation_button receives for
// the k-th label, so the two lists must be reordered together.
void build_computations_panel()
{
    if (computations_built)
        return;
    computations_built = true;
    const uint32_t P = page_mask(PAGE_COMP);
    const uint32_t c = panel_default_button_colour;
    const double H = 8;
    struct Row {
        const char *title;
        double y;
        const char *labels[4];
        uint32_t ids[4];
    } rows[] = {
        {"Physical properties", 258, {"length", "angle", "thickness", "energy"}, {4, 5, 6, 7}},
        {"Topological invariants", 234, {"alexander poly", "determinant", "HOMFLY poly", "linking number"}, {2, 12, 1, 3}},
        {"Other", 210, {"writhe", "dowker", "acn", "abn"}, {0, 8, 10, 11}},
    };
    panel_label("Computations", P, 4, 278, 60, H);
    for (const Row &r : rows) {
        panel_label(r.title, P, 4, r.y + 10, 80, H);
        // Buttons 36 wide at a step of 38 start at x = 4, 42, 80 and 118, leaving gaps of 2 and
        // ending at 154.
        for (int k = 0; k < 4; ++k)
            panel_button(nullptr, computation_button, r.ids[k], r.labels[k], nullptr, c, c, P, 4 + 38 * k, r.y, 36,
                         H);
    }
    // The projection group stands at the right, above y 180: the rows that
    // the entangling constructor adds (ent-buttons.qvs) start there at the
    // left and fill the page below.
    panel_label("Projection", P, 70, 196, 40, H);
    // Static, so that the address given to the radio stays valid after this function returns. Bit
    // k stands for direction k, as set_crossing_projection_note decodes it, so the order of the
    // radio labels must match its directions.
    static uint32_t projection_choice = 1u << XING_Z;
    panel_radio_sub(RADIO_ONE_OF, &projection_choice, " x| y| z| view", set_crossing_projection_note, P, 1, 112, 180,
                    40, 28);
}

// ---------------------------------------------------------------------------
// The Export page
// ---------------------------------------------------------------------------

void export_button(uint32_t id)
{
    // Indexed directly by button id, so the order is fixed and a nullptr holds the place of an id
    // that has no command. Ids 9 and 11 are handled before the lookup.
    static const char *const commands[] = {"psout", "plpsout", "imgout", nullptr, "objout", "povray",
                                           "jvxout", "dxf", "pfdxf", nullptr, "stlout"};
    // Exports nothing: it changes the drawing style and prints how the polygons on view relate to
    // the export commands.
    if (id == 9) {
        execute_command_text("draw flat");
        print_message("\n\nUse the `ncur' and `nseg' sliders to set the surface refinement.\n");
        print_message("Polygons shown are exported as the polygonal mesh for the objout, jvxout, stlout, and pfdxf "
                      "commands,\n");
        print_message("and the polygon vertices are used as the spline mesh control points for the povout and dxf "
                      "commands.\n");
        return;
    }
    if (id == 11) {
        char line[256];
        snprintf(line, sizeof line, "www %s", EPS_EXAMPLES_ADDRESS);
        execute_command_text(line);
        return;
    }
    // The range test has to come first, since it keeps a larger id from reading past the eleven
    // entries. Id 3 passes it and is stopped by its null entry.
    if (id >= sizeof commands / sizeof commands[0] || !commands[id])
        return;
    print_message("\n");
    execute_command_text(commands[id]);
    print_message_s("*** Executed command `%s'. Use this command in the\nQuorvane Command Window for more options (see "
                    "manual).\n",
                    commands[id]);
}

// The id is unused; the parameter is there to fit the callback type that panel_button takes.
static void project_folder_tutorial(uint32_t)
{
    char line[256];
    snprintf(line, sizeof line, "www %s", PROJECT_FOLDER_TUTORIAL);
    execute_command_text(line);
}

void show_stl_bounds_toggle(uint32_t, uint32_t *)
{
    sv::dirty = 1;
    view_redisplay();
    special_mode ^= SPECIAL_STL_BOUNDS;
}

// Callback of the margin and scale sliders, so that adjusting either one turns the bounds on. It
// sets the switch and the bit outright instead of flipping them, so the repeated calls of a drag
// leave them on.
void show_stl_bounds_on()
{
    stl_bounds_switch = 1;
    view_redisplay();
    special_mode |= SPECIAL_STL_BOUNDS;
}

void build_export_panel()
{
    if (export_built)
        return;
    export_built = true;
    const uint32_t P = page_mask(PAGE_EXPORT);
    const uint32_t c = panel_default_button_colour;
    const double H = 8;
    panel_label("Export", P, 4, 278, 40, H);
    panel_label("Encapsulated PostScript", P, 4, 268, 90, H);
    panel_button(nullptr, export_button, 0, "psout", nullptr, c, c, P, 4, 258, 30, H);
    panel_button(nullptr, export_button, 11, "EPS examples web site", nullptr, c, c, P, 40, 258, 80, H);
    panel_label("Bitmap image", P, 4, 246, 60, H);
    panel_button(nullptr, export_button, 2, "imgout", nullptr, c, c, P, 4, 236, 30, H);
    panel_slider(0x182, nullptr, &image_squish, " squish", nullptr, P, 40, 236, H, 116, 1, 12);
    panel_label("image squishing factor", P, 40, 227, 90, H);
    panel_label("Surface model", P, 4, 215, 60, H);
    // The id selects the command in export_button, while the button text here is only what is
    // shown; changing the text does not change what runs.
    struct Mesh {
        uint32_t id;
        const char *button, *label;
    } meshes[] = {
        {4, "objout", "OBJ polygonal mesh"}, {6, "jvxout", "JVX mesh"},  {5, "povout", "ray tracer Bezier patch"},
        {8, "pfdxf", "polygonal face DXF"},  {7, "dxf", "b-spline patch DXF"}, {10, "stlout", "StL"},
    };
    // Six rows at a step of 10 run from y = 205 down to 155, above the StL controls that begin at
    // 128. Another row would land at 145, and one more at 135 would run into them.
    double y = 205;
    for (const Mesh &m : meshes) {
        panel_button(nullptr, export_button, m.id, m.button, nullptr, c, c, P, 4, y, 30, H);
        panel_label(m.label, P, 40, y, 80, H);
        y -= 10;
    }
    // The radio works through a uint32_t pointer, so stl_ordering, and stl_format below, must be
    // 32-bit objects.
    panel_radio(RADIO_ONE_OF, (uint32_t *)&stl_ordering, "CW|CCW", P, 4, 128, 24, 12);
    panel_label("vertex", P, 30, 134, 24, H);
    panel_label("order", P, 30, 126, 24, H);
    panel_radio(RADIO_ONE_OF, (uint32_t *)&stl_format, "ASCII|binary|colour", P, 60, 124, 34, 18);
    panel_label("StL", P, 96, 134, 20, H);
    panel_label("flavour", P, 96, 126, 30, H);
    // With a single item, RADIO_ANY_OF makes this an on/off switch.
    panel_radio_sub(RADIO_ANY_OF, &stl_bounds_switch, "Show StL", show_stl_bounds_toggle, P, 1, 4, 110, 40, 8);
    panel_label("space bounds", P, 46, 110, 50, H);
    panel_slider(0x82, &stl_margin, nullptr, " margin", show_stl_bounds_on, P, 4, 100, H, 152, 0, 2);
    panel_slider(0x81, &stl_scale, nullptr, " scale", show_stl_bounds_on, P, 4, 91, H, 152, 0.1, 10);
    // These two sliders are the ones that the message of the `draw flat' button names, so their
    // labels and that text should stay in step.
    panel_slider(0x182, nullptr, &sv::ncurve, " ncur", check_tube_resolution, P, 4, 80, H, 152, 1, 10);
    panel_slider(0x182, nullptr, &sv::nsegments, " nseg", check_tube_resolution, P, 4, 71, H, 152, 3, 12);
    panel_slider(0x181, &sv::cyl_rad, nullptr, " cyl-rad", redisplay_if_changed, P, 4, 62, H, 152, 0.02, 2);
    panel_button(nullptr, export_button, 9, "draw flat", nullptr, c, c, P, 4, 50, 34, H);
    panel_label("<-- click here to see polygons", P, 40, 50, 110, H);
    panel_button(nullptr, project_folder_tutorial, 0, "how to set up a project folder (video)", nullptr, c, c, P, 4,
                 38, 152, H);
}
