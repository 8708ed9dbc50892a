// The Edit page (panel 7): the default mouse action of edit picking, what
// the edit overlay shows, the region of influence and the movement
// constraint of a drag, the shape of added loops, and a few display
// settings.  The widgets point at editing's settings (edit/edit.h) and call
// its routines; entering the page turns edit picking on, leaving turns it
// off (the page hooks, page_hooks.cpp).
//
// Layout, top down below the tabs: the region-of-influence sliders and the
// two safety switches, then three columns (default operation, show,
// movement constraint), the add-loop block, and the display block.
#include "edit/edit.h"
#include "extras/extras.h"
#include "panel/panel.h"
#include "panel/upcalls.h"
#include "physics/relax.h"

static bool edit_page_built = false;
static PanelWidget *roisize_slider, *roidecay_slider;
static PanelWidget *nbead_slider, *edge_slider, *nbead_fix_box, *edge_fix_box;
// The disabled group of later default operations keeps its own value.
static uint32_t later_operations = 0;

static void move_what_changed(uint32_t, uint32_t *)
{
    panel_widget_set_enabled(roisize_slider, edit_move_what == 2);
    panel_widget_set_enabled(roidecay_slider, edit_move_what == 2);
}

static void default_changed(uint32_t previous, uint32_t *selection)
{
    edit_default_changed(*selection, previous);
    *selection = (uint32_t)edit_default_action;
}

static void later_default_changed(uint32_t previous, uint32_t *selection)
{
    edit_default_changed(*selection, previous);
}

static void show_changed(uint32_t, uint32_t *)
{
    if (edit_show_flags != edit_show_flags_reported) {
        if (panel_upcalls.redisplay_window)
            panel_upcalls.redisplay_window(0);
        edit_show_flags_reported = edit_show_flags;
    }
}

static void first_constraints_changed(uint32_t, uint32_t *selection)
{
    edit_constraint_group_changed(0, *selection);
}

static void second_constraints_changed(uint32_t, uint32_t *selection)
{
    edit_constraint_group_changed(1, *selection);
}

// One of the two add-loop quantities stays fixed: freeing one makes the
// other's slider usable and its box unchangeable.
static void fix_changed(int which)
{
    PanelWidget *own_slider = which == 0 ? nbead_slider : edge_slider;
    PanelWidget *other_slider = which == 0 ? edge_slider : nbead_slider;
    PanelWidget *other_box = which == 0 ? edge_fix_box : nbead_fix_box;
    int fixed = add_loop_fix[which];
    panel_widget_set_enabled(own_slider, fixed);
    if (!fixed) {
        panel_widget_set_enabled(other_slider, 1);
        panel_widget_set_enabled(other_box, 0);
    } else
        panel_widget_set_enabled(other_box, 1);
}

static void nbead_fix_changed(uint32_t, uint32_t *) { fix_changed(0); }
static void edge_fix_changed(uint32_t, uint32_t *) { fix_changed(1); }
static void offset_mode_changed(uint32_t, uint32_t *) { edit_offset_mode_changed(); }

static void redisplay_view_now()
{
    if (panel_upcalls.redisplay_view)
        panel_upcalls.redisplay_view();
}

static void special_mode_switched(uint32_t previous, uint32_t *bits)
{
    sphere_panel_toggle(previous, bits);
    if (panel_upcalls.redisplay_view)
        panel_upcalls.redisplay_view();
}

static PanelWidget *check_box(int32_t *flag, const char *label, RadioCallback callback, uint32_t page, double x,
                              double y)
{
    return panel_radio_sub(RADIO_ANY_OF, (uint32_t *)flag, label, callback, page, 1, x, y, 7, 7);
}

void build_edit_panel()
{
    if (edit_page_built)
        return;
    edit_page_built = true;
    const uint32_t E = page_mask(PAGE_EDIT);
    const uint32_t c = panel_default_button_colour;
    const int LINEAR = SLIDER_HORIZONTAL | SLIDER_LINEAR;
    panel_label("Edit", E, 4, 275, 40, 10);
    panel_label("Region of", E, 4, 260, 40, 10);
    roisize_slider = panel_slider(LINEAR, nullptr, &sv::roisize, " roisize", nullptr, E, 30, 263, 10, 126, 0, 15);
    panel_label("influence", E, 4, 254, 40, 10);
    roidecay_slider = panel_slider(LINEAR, &sv::roidecay, nullptr, " roidecay", nullptr, E, 30, 251, 10, 126, 0.05, 1.0);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&edit_move_what, " move components| move beads", move_what_changed, E, 1, 4,
                    234, 5, 15);
    check_box(&edit_prohibit_unsafe, " prohibit unsafeness", nullptr, E, 59, 242);
    check_box(&edit_join_ends, " join open ends", nullptr, E, 59, 234);

    panel_label("Default operation:", E, 4, 223, 40, 10);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&edit_default_action,
                    " move bead/cyl - m| del bead/cyl - d| split cyl - s| add loop - u| length/angle - a| flex bead - f",
                    default_changed, E, 1, 4, 181.858, 6.857, 41.142);
    PanelWidget *later = panel_radio_sub(RADIO_ONE_OF, &later_operations,
                                         " pivot - p| crankshaft - k| swirl - i| change xing - x",
                                         later_default_changed, E, 1, 4, 154.43, 6.857, 27.428);
    panel_widget_set_enabled(later, 0);
    panel_label("Show:", E, 54.667, 223, 40, 10);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&edit_show_flags,
                    " help text| cylinder length| position| comp. handles| edge angle| turning angle", show_changed, E,
                    1, 54.667, 181.858, 6.857, 41.142);
    panel_label("Movement constraint:", E, 105.333, 223, 40, 10);
    panel_radio_sub(RADIO_ONE_OF, &constraint_group[0], " none| x| y| z| r", first_constraints_changed, E, 1,
                    105.333, 188.715, 6.857, 34.285);
    panel_radio_sub(RADIO_ONE_OF, &constraint_group[1], " xy| yz| zx", second_constraints_changed, E, 1, 119.047,
                    195.572, 6.857, 20.571);

    panel_label("Add loop constraints:", E, 4, 144.830, 40, 10);
    nbead_fix_box = check_box(&add_loop_fix[0], " fix at", nbead_fix_changed, E, 5, 132.830);
    panel_widget_set_enabled(nbead_fix_box, 0);
    nbead_slider = panel_slider(LINEAR, nullptr, &add_loop_nbead, " Nbead", nullptr, E, 25, 132.830, 10, 131, 3, 22);
    edge_fix_box = check_box(&add_loop_fix[1], " fix at", edge_fix_changed, E, 5, 120.830);
    panel_widget_set_enabled(edge_fix_box, 0);
    edge_slider = panel_slider(LINEAR, &add_loop_edge_length, nullptr, " Edge len", nullptr, E, 25, 120.830, 10, 131,
                               0.3, 5.0);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&add_loop_offset_mode, " abso| frac", offset_mode_changed, E, 1, 4,
                    105.330, 6.857, 13.714);
    panel_slider(LINEAR, &add_loop_offset, nullptr, " offset", nullptr, E, 25, 106.830, 10, 131, -2.0, 2.0);

    panel_label("Display", E, 4, 94.830, 40, 10);
    panel_button(nullptr, main_panel_callback, 102, "smooth tubes", nullptr, c, c, E, 4, 82.830, 35, 10);
    panel_button(nullptr, main_panel_callback, 101, "beads & cyls", nullptr, c, c, E, 43, 82.830, 35, 10);
    check_box(&edit_beads_and_cyls, " change to b & c when editing", nullptr, E, 84, 82.830);
    const int LOG = SLIDER_HORIZONTAL | SLIDER_LOG;
    panel_slider(LOG, &sv::scale, nullptr, " scale", redisplay_if_changed, E, 50, 68.830, 10, 106, 0.1, 2.0);
    panel_slider(LINEAR, nullptr, &sv::ncurve, " ncur", check_tube_resolution, E, 50, 56.830, 10, 106, 1, 10);
    panel_slider(LINEAR, nullptr, &sv::nsegments, " nseg", check_tube_resolution, E, 50, 44.830, 10, 106, 3, 12);
    panel_slider(LOG, &sv::cyl_rad, nullptr, " cyl-rad", redisplay_if_changed, E, 50, 32.830, 10, 106, 0.02, 2.0);
    // The row of undo, reset, help and exit runs across the page from y 15
    // to 24: the last two sliders and the special-mode group stand above it
    // (lower down they lay over those buttons and took their clicks), the
    // scenery slider in the free row right of "Display".
    panel_slider(LOG, &sv::bead_radius, nullptr, " bead-rad", redisplay_if_changed, E, 50, 24.5, 8, 106, 0.01, 1.0);
    panel_slider(LOG, &scenery_display_scale, nullptr, " scenery", redisplay_view_now, E, 25, 94.830, 10, 131, 0.25,
                 4.0);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&special_mode,
                    " labels| axes| grid| orientation| attitude| tholders| energy| euler| acn| rog| sphere",
                    special_mode_switched, E, 1, 4, 24.5, 30, 57.5);
    move_what_changed(0, nullptr);
}

void enter_edit_page()
{
    if (edit_beads_and_cyls)
        main_panel_callback(101);
    build_edit_panel();
    enter_edit_panel();
}
