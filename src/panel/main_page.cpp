// The Main page (panel 0), the widgets every page shares (the tab rows and
// the shared row at the bottom), the texture-transform page (panel 6) and
// the shared button callback of the command buttons of several pages.
//
// The Main page is laid out top down below the tabs: the catalogue
// block, the display block with its two bit-word groups, the drawing
// sliders, and at the bottom the relaxation block (dynamics_page.cpp);
// the shared row lies below everything, at y 15: clear of the Surface
// page's second subpanel, whose buttons stand at y 4.
#include <cstdio>
#include <cstring>

#include "construct/construct.h"
#include "export/export.h"
#include "extras/extras.h"
#include "model/drawing_state.h"
#include "model/history.h"
#include "model/link.h"
#include "panel/panel.h"
#include "panel/upcalls.h"
#include "physics/physics.h"

// Lays out the Main page, the row of buttons at the foot of the pages and the texture page, and
// handles the clicks of the numbered command buttons. build_main_panel registers the widgets once;
// after that main_panel_callback gets a button's id, runs the matching command or helper, and ends
// with the same closing steps for each id: prompt, restored aftwist, remembered id, redraw if
// dirty. previous_id carries the last id from one click to the next, so that some buttons can tell
// a repeated click. Calls into the drawing code go through the slots of panel_upcalls, which are
// tested for null before use.
static bool main_built = false;
static uint32_t previous_id = 0;
// Number of the first torus knot shown by the last "Torus" click; it moves on by 64 as long as
// "Torus" is clicked repeatedly.
static int torus_zoo_start = 1;
static int32_t exit_state = 0;
// Set by build_shared_row and null until then; panel_set_history_buttons needs them to enable or
// grey the two buttons.
static PanelWidget *back_button = nullptr, *forward_button = nullptr;

// Every page and every subpanel; every page but Nexalon's.
static const uint32_t ALL_PAGES = 0x7FFFFFFFu;
static const uint32_t ALL_SUBPANELS = 0xFFFFFFFFu;
// Bits 1 to 3: "back" and "forward" show on these subpanels of the Nexalon page, and not on its
// subpanel 0.
static const uint32_t NEXALON_SUBPANELS = 0xEu;
// The shared row.
static const double ROW_Y = 15, ROW_H = 9;

static void view_redisplay()
{
    if (panel_upcalls.redisplay_view)
        panel_upcalls.redisplay_view();
}

static void exit_button(uint32_t)
{
    if (panel_upcalls.exit_program)
        panel_upcalls.exit_program();
}

static void build_shared_row()
{
    uint32_t c = panel_default_button_colour;
    const uint32_t nexalon = page_mask(PAGE_NEXALON);
    // "back" and "forward" together fill x 4 to 39, the place that "undo" takes on the other
    // pages. The page masks of the two sets must stay disjoint, or the buttons would lie on top of
    // each other.
    back_button = panel_button_sub(nullptr, main_panel_callback, 36, "back", nullptr, c, c, nexalon,
                                   NEXALON_SUBPANELS, 4, ROW_Y, 17, ROW_H);
    forward_button = panel_button_sub(nullptr, main_panel_callback, 37, "forward", nullptr, c, c, nexalon,
                                      NEXALON_SUBPANELS, 22, ROW_Y, 17, ROW_H);
    panel_button_sub(nullptr, main_panel_callback, 33, "undo", nullptr, c, c, ALL_PAGES & ~nexalon, ALL_SUBPANELS, 4,
                     ROW_Y, 35, ROW_H);
    panel_button_sub(nullptr, main_panel_callback, 13, "reset", nullptr, c, c, ALL_PAGES, ALL_SUBPANELS, 43, ROW_Y,
                     35, ROW_H);
    panel_button_sub(nullptr, main_panel_callback, 34, "help", nullptr, c, c, ALL_PAGES, ALL_SUBPANELS, 82, ROW_Y,
                     35, ROW_H);
    // Not part of the row: a slider for the DemoB page's subpanel 1 alone, at y 26, just above the
    // row's top edge at 15 + 9 = 24. Sliders take height before width, buttons width before
    // height.
    panel_slider_sub(0x981, &specials_scale, nullptr, " scale", view_redisplay, page_mask(PAGE_DEMOB), 2, 4, 26, 10,
                     152, 0.1, 10);
    panel_button_sub(&exit_state, exit_button, 0, "exit", "exit", c, c, ALL_PAGES, ALL_SUBPANELS, 121, ROW_Y, 35,
                     ROW_H);
}

// "preferences..." (the computation button 9): the start-up script of the
// preferences folder, opened by the desktop.
void open_preferences_script(uint32_t)
{
    if (!preferences_folder)
        return;
    char line[1024];
    snprintf(line, sizeof line, "www file \"%s/quorvanerc.qvs\"", preferences_folder);
    execute_command_text(line);
}

static void progressive_switched(uint32_t, uint32_t *)
{
    // Neither the old nor the new bits matter here; the hint is asked for on each switch, on or
    // off.
    zoo_hint(0);
}

static void extras_switched(uint32_t previous, uint32_t *bits)
{
    // Gets both the bits before the click and the word as it is now, so that it can tell what
    // changed; the redraw comes after it, to show any change it makes to the bits.
    sphere_panel_toggle(previous, bits);
    view_redisplay();
}

static void build_main_page()
{
    // MC puts the catalogue block on the catalogue page as well, so a widget moved within that
    // block moves on both pages.
    const uint32_t M = page_mask(PAGE_MAIN), MC = M | page_mask(PAGE_CAT);
    uint32_t c = panel_default_button_colour;
    // Catalogue block.
    panel_label("Knot catalogues", MC, 4, 278, 60, 8);
    const char *catalogues[] = {"All", "1", "2", "3", "4", "spec coll"};
    double cat_x[] = {4, 28, 48, 68, 88, 108}, cat_w[] = {22, 18, 18, 18, 18, 48};
    // Ids 3 to 8 follow the order of the labels; main_panel_callback turns them back into an index
    // with id - 3, so a new catalogue needs a change in both places.
    for (int i = 0; i < 6; ++i)
        panel_button(nullptr, main_panel_callback, 3 + i, catalogues[i], nullptr, c, c, MC, cat_x[i], 268, cat_w[i],
                     8);
    panel_label("Load link randomly", MC, 4, 259, 70, 8);
    panel_label("Load link from zoo", MC, 84, 259, 70, 8);
    panel_radio(RADIO_ANY_OF, (uint32_t *)&zoo_display_flags[0], " show labels ", MC, 4, 250, 70, 8);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&zoo_progressive, " progressive", progressive_switched, MC, 1, 84, 250, 70,
                    8);
    panel_button(nullptr, main_panel_callback, 14, "Rand", nullptr, c, c, MC, 4, 240, 20, 8);
    const char *zoos[] = {"A", "B", "C", "D", "E", "F"};
    // Ids 25 to 30, zoo A to F. The last button ends at 27 + 15 * 5 + 13 = 115, which leaves a gap
    // of 3 before "Torus" at 118.
    for (int i = 0; i < 6; ++i)
        panel_button(nullptr, main_panel_callback, 25 + i, zoos[i], nullptr, c, c, MC, 27 + 15 * i, 240, 13, 8);
    panel_button(nullptr, main_panel_callback, 31, "Torus", nullptr, c, c, MC, 118, 240, 19, 8);
    panel_button(nullptr, main_panel_callback, 32, "RandT", nullptr, c, c, MC, 139, 240, 17, 8);

    // Display block.
    panel_button(nullptr, computation_button, 9, "preferences...", nullptr, c, c, M, 96, 229, 60, 8);
    panel_label("Display", M, 4, 229, 40, 8);
    panel_label("show", M, 60, 229, 30, 8);
    // Thirteen labels in a height of 71.5 make rows of 5.5, the same as the eight labels in 44 of
    // the drawing group; both groups end at y 228, just under their headings.
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&special_mode,
                    " labels| axes| grid| orientation| attitude| tholders| energy| euler| acn| rog| sphere| "
                    "backdrop| scenery",
                    extras_switched, M, 1, 84, 156.5, 72, 71.5);
    // The order of the labels is the order of the bits: smooth is 1, cylinders 2, beads 16, Beads
    // 32, points 64. The two style functions below set these bits by number, so the labels can't
    // be reordered alone.
    panel_radio_sub(RADIO_ANY_OF, &knot_drawing_mode,
                    " smooth| cylinders| Vcylinders| lines| beads| Beads| points| forces", draw_style_callback, M,
                    1, 4, 184, 76, 44);
    panel_button(nullptr, main_panel_callback, 101, "beads & cyls", nullptr, c, c, M, 4, 174, 37, 8);
    panel_button(nullptr, main_panel_callback, 102, "smooth tubes", nullptr, c, c, M, 43, 174, 37, 8);
    panel_button(nullptr, main_panel_callback, 114, "twfix", nullptr, c, c, M, 4, 165, 24, 8);
    panel_button(nullptr, main_panel_callback, 121, "untran", nullptr, c, c, M, 30, 165, 24, 8);
    panel_button(nullptr, main_panel_callback, 124, "centre", nullptr, c, c, M, 56, 165, 24, 8);
    const char *modes[] = {"norm", "flat", "spect", "hflat"};
    // Places in the names table of draw_mode_button, in the order of the labels above: "flat" is 2
    // and "spect" is 1.
    const uint32_t mode_index[] = {0, 2, 1, 7};
    for (int i = 0; i < 4; ++i)
        panel_button(nullptr, draw_mode_button, mode_index[i], modes[i], nullptr, c, c, M, 4 + 19 * i, 156, 18, 8);
    // The radius and the two tube resolution sliders also appear on the texture page, in the same
    // place, so that page must keep y 110 to 145 free.
    const uint32_t M6 = M | page_mask(PAGE_BROKEN);
    panel_slider(0x181, &sv::scale, nullptr, " scale", redisplay_if_changed, M, 4, 146, 8, 152, 0.1, 2);
    panel_slider(0x181, &sv::cyl_rad, nullptr, " cyl-rad", redisplay_if_changed, M6, 4, 137, 8, 152, 0.1, 0.9);
    panel_slider(0x181, &sv::bead_radius, nullptr, " bead-rad", redisplay_if_changed, M, 4, 128, 8, 152, 0.1, 0.9);
    panel_slider(0x182, nullptr, &sv::ncurve, " ncur", check_tube_resolution, M6, 4, 119, 8, 152, 1, 10);
    panel_slider(0x182, nullptr, &sv::nsegments, " nseg", check_tube_resolution, M6, 4, 110, 8, 152, 3, 12);
    panel_slider(0x181, &sv::fscale, nullptr, " fscale", view_redisplay, M, 4, 101, 8, 152, 1, 5000);
    panel_slider(0x181, &sv::ascale, nullptr, " ascale", view_redisplay, M, 4, 92, 8, 152, 0.001, 0.05);
}

static void texture_transform_changed()
{
    if (panel_upcalls.texture_transform_changed)
        panel_upcalls.texture_transform_changed();
}

// Panel 6: the texture transform's nine values, below its label and above
// the Surface page's cyl-rad slider, which this page shows too.
static void build_texture_page()
{
    // The nine values live outside the panel and the sliders write straight into them. Without the
    // array the page stays empty, and since main_built is already set by then, a later call
    // doesn't add it: the slot has to be filled before the first build_main_panel.
    double *t = panel_upcalls.texture_transform;
    if (!t)
        return;
    const uint32_t P = page_mask(PAGE_BROKEN);
    panel_label("Coming soon... ", P, 4, 278, 60, 8);
    // index is the place in the array, which holds translation in 0 to 2, rotation in 3 to 5 and
    // scale in 6 to 8, each as x, y, z; the rows run the other way, from z to x.
    struct Row {
        const char *label;
        int index, flags;
        double min, max;
    } rows[] = {{" z rot", 5, 0x82, -180, 180},  {" y rot", 4, 0x82, -180, 180},  {" x rot", 3, 0x82, -180, 180},
                {" z trans", 2, 0x82, -2, 2},    {" y trans", 1, 0x82, -2, 2},    {" x trans", 0, 0x82, -2, 2},
                {" z scale", 8, 0x81, 0.2, 5},   {" y scale", 7, 0x81, 0.2, 5},   {" x scale", 6, 0x81, 0.2, 5}};
    double y = 268;
    for (const Row &r : rows) {
        panel_slider(r.flags, &t[r.index], nullptr, r.label, texture_transform_changed, P, 4, y, 8, 152, r.min, r.max);
        // Nine rows from 268 down in steps of 9 put the last one at 268 - 8 * 9 = 196, well above
        // the shared sliders.
        y -= 9;
    }
}

void build_main_panel()
{
    // A second call would register each widget again on top of the first, so the flag makes it do
    // nothing.
    if (main_built)
        return;
    main_built = true;
    panel_build_tab_rows();
    build_shared_row();
    build_main_page();
    build_texture_page();
}

// Replaces the weak, empty definition in link_hooks.cpp at link time, so the signature must stay
// the same in both.
void panel_set_history_buttons(int back_active, int forward_active)
{
    panel_widget_set_enabled(back_button, back_active);
    panel_widget_set_enabled(forward_button, forward_active);
}

// ---------------------------------------------------------------------------
// The shared button callback
// ---------------------------------------------------------------------------

static void catalogue_knot(const char *word)
{
    // Holds for this load only: main_panel_callback saved the user's value before the switch and
    // puts it back afterwards.
    sv::aftwist = 1;
    load_catalogue_knot(word);
}

static void torus_zoo()
{
    // Repeated clicks give 1, 65, 129 and so on. A click on another button of main_panel_callback
    // in between starts again at 1; buttons with a callback of their own don't touch previous_id.
    torus_zoo_start = previous_id == 31 ? torus_zoo_start + 64 : 1;
    print_message("\n\n\n\n\n");
    if (torus_zoo_start == 1)
        print_message("First 64 torus knots in order of crossing number.\n");
    else {
        char line[128];
        snprintf(line, sizeof line, "Torus knots #%d to #%d in order of crossing number.\n", torus_zoo_start,
                 torus_zoo_start + 63);
        print_message(line);
    }
    print_message("Click button again to get next 64 torus knots.\n");
    zoo_start_torus(torus_zoo_start, 8, 0, 2);
}

// Program reset; a page whose hooks set a mode up (Sketch, Edit, the
// tangle calculator) is entered again.
static void program_reset()
{
    // Read before the reset runs, so that a change of page by the command can't lose the page to
    // return to.
    uint32_t page = current_panel;
    execute_command_text("reset");
    panel_refresh();
    if (page == page_mask(PAGE_SKETCH) || page == page_mask(PAGE_EDIT) || page == page_mask(PAGE_TC)) {
        // By way of Main, so that the second panel_enter comes from a different page.
        panel_enter(page_mask(PAGE_MAIN));
        panel_enter(page);
    }
}

static void beads_and_cylinders_style()
{
    if (panel_upcalls.view_window_make_current)
        panel_upcalls.view_window_make_current();
    // Slot 1 keeps the cylinder radius of this style and slot 0 that of the smooth tubes; without
    // the table the present radius stays.
    if (panel_upcalls.remembered_radii)
        sv::cyl_rad = panel_upcalls.remembered_radii[1];
    // Clears the styles that exclude each other and keeps Vcylinders, lines and forces. The sums
    // work as bit settings only because those bits were cleared first: 129 (smooth and forces)
    // gives 128 + 2 + 16 = 146.
    knot_drawing_mode = (knot_drawing_mode & ~(1u | 2u | 16u | 32u | 64u)) + 2 + 16;
    if (panel_upcalls.set_knot_colour)
        panel_upcalls.set_knot_colour(0.2, 0.5, 1.0);
    panel_refresh();
}

static void smooth_style()
{
    if (panel_upcalls.remembered_radii)
        sv::cyl_rad = panel_upcalls.remembered_radii[0];
    // The same mask as in beads_and_cylinders_style, so the two buttons undo each other: 146
    // becomes 128 + 1 = 129.
    knot_drawing_mode = (knot_drawing_mode & ~(1u | 2u | 16u | 32u | 64u)) + 1;
    panel_refresh();
}

// Ids after which main_panel_callback prints no prompt. An id that isn't listed gets one, so a new
// button needs a decision here too.
static bool quiet_id(uint32_t id)
{
    switch (id) {
    case 13: case 22: case 23: case 33: case 36: case 37: case 101: case 102: case 114: case 121: case 124:
        return true;
    }
    return false;
}

void main_panel_callback(uint32_t id)
{
    // Whatever the chosen action does to sv::aftwist is undone at the end, which is what lets
    // catalogue_knot set it freely.
    int32_t aftwist = sv::aftwist;
    static const char *const catalogue_words[] = {"", "1", "2", "3", "4", "s"};
    // First entries of zoos A to F, 64 apart: id 27 is zoo C and starts at 129.
    static const int zoo_starts[] = {1, 65, 129, 193, 257, 321};
    switch (id) {
    case 3: case 4: case 5: case 6: case 7: case 8:
        catalogue_knot(catalogue_words[id - 3]);
        break;
    case 10: case 11: case 12:
        if (panel_upcalls.fourd_panel_button)
            panel_upcalls.fourd_panel_button((int)id, previous_id == 12);
        break;
    case 13:
        program_reset();
        break;
    case 14:
        zoo_start_catalogue(0, 0, 0, 0);
        break;
    case 22:
        execute_command_text("anchor");
        break;
    case 23:
        // Without an anchor there is nothing to show or hide, so the bit stays as it is. The dirty
        // mark brings the redraw at the end of the function.
        if (sv::anchor) {
            knot_drawing_mode ^= DRAW_ANCHORS;
            sv::dirty = 1;
        }
        break;
    case 25: case 26: case 27: case 28: case 29: case 30:
        zoo_start_catalogue(zoo_starts[id - 25], 8, 0, 2);
        break;
    case 31:
        torus_zoo();
        break;
    case 32:
        print_message("\n\n\n\n\nA random selection of torus knots and links.\n");
        zoo_start_torus(0, 5, 0, 2);
        break;
    case 33:
        execute_command_text("undo");
        break;
    case 34:
        help_show_panel_help();
        break;
    case 36:
        history_back();
        break;
    case 37:
        history_forward();
        break;
    case 100:
        reset_force_parameters();
        panel_refresh();
        break;
    case 101:
        beads_and_cylinders_style();
        break;
    case 102:
        smooth_style();
        break;
    case 114:
        twfix_command(0, 0);
        break;
    case 115:
        execute_command_text("force 2");
        execute_command_text("collision fast");
        panel_refresh();
        break;
    case 116:
        execute_command_text("force 1");
        execute_command_text("collision allow");
        zero_command();
        panel_refresh();
        break;
    case 120:
        zero_command();
        sv::dirty = 1;
        break;
    case 121:
        execute_command_text("untran");
        // Comes after the command, so that the plane is worked out from the view as untran leaves
        // it.
        if (clip_plane_on)
            update_clip_plane();
        break;
    case 124:
        execute_command_text("centre");
        break;
    }
    if (!quiet_id(id))
        print_prompt();
    sv::aftwist = aftwist;
    previous_id = id;
    // Runs before the test of sv::dirty, so that anything it marks is drawn in this same click.
    // The mark isn't cleared here.
    if (panel_upcalls.check_for_dirt)
        panel_upcalls.check_for_dirt();
    if (sv::dirty)
        view_redisplay();
}

void draw_mode_button(uint32_t index)
{
    static const char *const names[] = {"normal", "spectrum", "flat", "broke", "sbroke", "skipping", "anorm", "hflat"};
    // The index is unsigned, so this one test covers the table's eight names.
    if (index > 7)
        return;
    if (panel_upcalls.select_drawing_mode)
        panel_upcalls.select_drawing_mode(names[index]);
    if (index == 5)
        print_message("Use parameters i, j, and k with the                  constraint that i + j + k > 0.\n");
    sv::dirty = 1;
}
