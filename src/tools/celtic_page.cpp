// The "Celtic knotting" page of the control panel (page 23): entering it
// hands the view window to the designer (interaction mode 17) and makes a
// first grid; leaving it gives the view back with its settings restored.
// Also the designer's reset hook.
//
// Layout, top down below the tabs, in panel units (160 wide, y up): what
// is shown and the trace, the breakline buttons, the symmetry choice, the
// regular and the circular grid blocks, and the copy with its options on
// the left of the bottom block, whose right half (x 84 to 156, y 26 to 64,
// above the shared row) is left for the buttons of the example grids that
// "CelticGridExamples.qvs" adds.
#include <GL/gl.h>

#include "common/common.h"
#include "common/settings_vars.h"
#include "panel/panel.h"
#include "panel/widgets.h"
#include "tools/celtic.h"
#include "tools/celtic_upcalls.h"
#include "tools/tools.h"

int celtic_auto_diagram = 1;
int celtic_after_copy = 7;
int celtic_page_columns = 4, celtic_page_rows = 2;
static int regular_auto_create = 1, circular_auto_create = 1;
static int circular_cells = 12, circular_rings = 3;
static double inner_radius = 3.0;
static uint32_t symmetry_choice = 0;
// The `scale` in force while the page was last shown; negative: none yet.
static double designer_scale = -102.2;
static int entered = 0;
static bool built = false;
// The view's clear colour, which the designer's drawing replaces while it
// owns the window.
static float view_clear_colour[4];

constexpr uint32_t CELTIC_BUTTON_ALT_COLOUR = 68u | 255u << 8 | 51u << 16 | 255u << 24;
constexpr int CELTIC_SLIDER_FLAGS = 0x182;

static void redraw_view(uint32_t, uint32_t *)
{
    celtic_redisplay(0);
}

void celtic_panel_button(uint32_t value)
{
    switch (value) {
    case 1:
    case 2:
    case 3:
        celtic_clear_breaklines((int)value);
        break;
    case 7:
        celtic_trace_paths(nullptr, nullptr);
        celtic_redisplay(0);
        break;
    case 9:
        celtic_copy_to_arena(9);
        break;
    default:
        break;
    }
}

void celtic_panel_create(uint32_t value)
{
    if (value == 0)
        celtic_make_grid(celtic_page_columns, celtic_page_rows, CELTIC_KIND_RECT, 4, 0.0, -1);
    else
        celtic_make_grid(circular_cells, circular_rings, CELTIC_KIND_CIRC, 4, inner_radius, -1);
    celtic_redisplay(0);
    celtic_auto_trace();
}

void celtic_regular_sliders()
{
    if (celtic_page_columns < 1)
        celtic_page_columns = 1;
    if (celtic_page_rows < 1)
        celtic_page_rows = 1;
    if (regular_auto_create)
        celtic_panel_create(0);
}

void celtic_circular_sliders()
{
    if (circular_cells < 3)
        circular_cells = 3;
    if (circular_rings < 1)
        circular_rings = 1;
    if (circular_auto_create)
        celtic_panel_create(1);
}

void celtic_after_copy_note(uint32_t, uint32_t *selection)
{
    if ((*selection & 3) && !(*selection & 4))
        print_message("\n\nNote: set cyl-rad and set ortho will only performed when showing arena.\n");
}

void build_celtic_panel()
{
    if (built)
        return;
    built = true;
    const uint32_t P = page_mask(PAGE_CELTIC), S = 1;
    const uint32_t c = panel_default_button_colour, alt = CELTIC_BUTTON_ALT_COLOUR;
    auto button = [&](const char *label, ButtonCallback callback, uint32_t value, double x, double y, double w) {
        panel_button_sub(nullptr, callback, value, label, label, c, alt, P, S, x, y, w, 9);
    };
    panel_label_sub("Celtic knotting", P, S, 4, 278, 80, 8);
    panel_label_sub("Show:", P, S, 4, 268, 40, 8);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&celtic_show_mask,
                    " primary grid| secondary grid| tertiary grid| breaklines| knot path centreline| knot "
                    "interlace| nugatory xings",
                    redraw_view, P, S, 4, 210, 90, 56);
    button("diagram", celtic_panel_button, 7, 100, 252, 52);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&celtic_auto_diagram, " auto diagram", nullptr, P, S, 100, 240, 56,
                    10);
    panel_label_sub("Clear breaklines:", P, S, 4, 199, 80, 8);
    button("all", celtic_panel_button, 3, 4, 188, 40);
    button("primary", celtic_panel_button, 1, 48, 188, 50);
    button("secondary", celtic_panel_button, 2, 102, 188, 54);
    panel_label_sub("Apply symmetry:", P, S, 4, 176, 60, 8);
    PanelWidget *symmetry = panel_radio_sub(RADIO_ONE_OF, &symmetry_choice, " left/right| top/bottom| C4| D4",
                                            redraw_view, P, S, 70, 148, 86, 32);
    if (symmetry)
        panel_widget_set_enabled(symmetry, 0);
    panel_label_sub("Regular grid", P, S, 4, 137, 60, 8);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&regular_auto_create, " auto create", nullptr, P, S, 64, 136, 50,
                    10);
    button("create", celtic_panel_create, 0, 118, 136, 38);
    panel_slider_sub(CELTIC_SLIDER_FLAGS, nullptr, &celtic_page_columns, " ncols", celtic_regular_sliders, P, S, 4,
                     126, 8, 152, 1, 6);
    panel_slider_sub(CELTIC_SLIDER_FLAGS, nullptr, &celtic_page_rows, " nrows", celtic_regular_sliders, P, S, 4,
                     117, 8, 152, 1, 6);
    panel_label_sub("Circular grid", P, S, 4, 105, 60, 8);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&circular_auto_create, " auto create", nullptr, P, S, 64, 104, 50,
                    10);
    button("create", celtic_panel_create, 1, 118, 104, 38);
    panel_slider_sub(CELTIC_SLIDER_FLAGS, nullptr, &circular_cells, " ncircum", celtic_circular_sliders, P, S, 4,
                     94, 8, 152, 3, 6);
    panel_slider_sub(CELTIC_SLIDER_FLAGS, nullptr, &circular_rings, " nradial", celtic_circular_sliders, P, S, 4,
                     85, 8, 152, 1, 6);
    panel_slider_sub(CELTIC_SLIDER_FLAGS, &inner_radius, nullptr, " innerR", celtic_circular_sliders, P, S, 4, 76,
                     8, 152, 1, 2);
    panel_slider_sub(CELTIC_SLIDER_FLAGS, &celtic_ring_width, nullptr, " incrR", celtic_circular_sliders, P, S, 4,
                     67, 8, 152, 1, 2);
    button("copy to arena", celtic_panel_button, 9, 4, 55, 76);
    panel_label_sub("After copying to arena:", P, S, 4, 46, 76, 8);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&celtic_after_copy, " set cyl-rad to -->| set ortho| show arena",
                    celtic_after_copy_note, P, S, 4, 26, 76, 20);
    // The example grids' buttons go to the right of the copy, x 84 to
    // 156, y 26 to 64.
    execute_command_text("<CelticGridExamples.qvs");
}

void enter_celtic_panel(uint32_t, uint32_t)
{
    if (entered)
        return;
    entered = 1;
    if (celtic_upcalls.parsave)
        celtic_upcalls.parsave(0);
    build_celtic_panel();
    if (celtic_upcalls.set_interaction_mode)
        celtic_upcalls.set_interaction_mode(17);
    celtic_grid_present = 1;
    if (celtic_upcalls.make_view_current && celtic_upcalls.make_view_current()) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, view_clear_colour);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        int w = 0, h = 0;
        if (celtic_upcalls.view_size)
            celtic_upcalls.view_size(&w, &h);
        celtic_reshape(w, h);
        glDisable(GL_LIGHTING);
        celtic_redisplay(0);
    }
    if (celtic_cells.empty())
        celtic_make_grid(4, 2, CELTIC_KIND_RECT, 4, 0.0, -1);
    execute_command_text("untran");
    sv::scale = designer_scale >= 0 ? designer_scale : 1.5;
    if (celtic_upcalls.check_for_dirt)
        celtic_upcalls.check_for_dirt();
    sv::dirty = 0;
}

void leave_celtic_panel(uint32_t, uint32_t)
{
    if (!entered)
        return;
    entered = 0;
    bool view = celtic_upcalls.make_view_current && celtic_upcalls.make_view_current();
    if (view) {
        glClearColor(view_clear_colour[0], view_clear_colour[1], view_clear_colour[2], view_clear_colour[3]);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    if (celtic_upcalls.set_interaction_mode)
        celtic_upcalls.set_interaction_mode(0);
    if (view)
        glEnable(GL_LIGHTING);
    designer_scale = sv::scale;
    if (celtic_upcalls.parsave)
        celtic_upcalls.parsave(1);
    celtic_redisplay(0);
}

void celtic_reset()
{
    // The grid stays, but it is no longer saved with the knot.
    celtic_grid_present = 0;
    celtic_no_nugatories = 0;
    celtic_ring_width = 2.0;
    celtic_smallest_allowed = 0;
    regular_auto_create = circular_auto_create = 1;
    celtic_auto_diagram = 1;
}
