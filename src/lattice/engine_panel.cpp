// The engine's page of the control panel (page 18): the fugacity and the
// move probabilities, nap and step size, stepping and running, what is
// shown, the method and the plotted quantity, on the subpanels Basic (1),
// Fancy (2), Demos (4) and Load (8).  Every callback sets an engine setting
// or runs a `bfacf` line; the resource scripts scheduled at the end add
// buttons that run `bfacf` lines.
#include "lattice/lattice.h"

#include "common/settings_vars.h"
#include "model/drawing_state.h"
#include "panel/panel.h"
#include "panel/widgets.h"
#include "render/windows.h"

static bool built = false;
static PanelWidget *fine_z_slider = nullptr, *over_critical_label = nullptr;
static uint32_t over_critical_mask = 0;

constexpr uint32_t PRESSED_COLOUR = 0xFF33FF44u;
constexpr int SLIDER_FLAGS = 130, INT_SLIDER_FLAGS = 129;

// The fine slider and the "over critical value" label follow z.
void update_z_widgets()
{
    if (fine_z_slider && over_critical_label) {
        bool below = bfacf_z <= BFACF_CRITICAL_Z;
        panel_widget_set_enabled(fine_z_slider, below ? 1 : 0);
        if (below) {
            if (over_critical_label->panel_mask != 1u << 31)
                over_critical_mask = panel_widget_hide(over_critical_label);
        } else if (over_critical_label->panel_mask == 1u << 31) {
            over_critical_label->panel_mask = over_critical_mask;
        }
        // The page shown lists its widgets when it is set: set it again.
        if (current_panel == page_mask(PAGE_BFACF))
            panel_set_page(current_panel, current_subpanel);
    }
    panel_refresh();
}

static void z_slider()
{
    uint8_t q = bfacf_quiet;
    bfacf_quiet = 1;
    set_move_probabilities(bfacf_knot, true, true, 0);
    bfacf_quiet = q;
    update_z_widgets();
}

static void probability_sliders()
{
    if (!bfacf_knot)
        return;
    for (LatticeComponent *c = bfacf_knot->first_component; c; c = c->next) {
        c->z = bfacf_z;
        set_component_probabilities(c, bfacf_p_minus, bfacf_p_zero, bfacf_p_plus);
    }
}

static void engine_buttons(uint32_t argument)
{
    switch (argument) {
    case 0: z_slider(); break;
    case 1: execute_command_text("bfacf prob 0 1 0"); break;
    case 2: execute_command_text("bfacf prob 1 1 0"); break;
    case 3:
        // The toggle is the engine's own running flag, so that it reads
        // what the last command left, typed or pressed; the press has
        // flipped it, and the line run sets it as the engine stands.
        if (!bfacf_knot) {
            complain("!nuthin' loaded in BFACF engine");
            bfacf_running = 0;
        } else if (bfacf_method == METHOD_PIVOT && bfacf_knot->component_count >= 2) {
            complain("!pivot method is forbidden for links!");
            bfacf_running = 0;
        } else {
            execute_command_text(bfacf_running ? "bfacf run" : "bfacf stop");
        }
        panel_refresh();
        break;
    case 4:
        execute_command_text("bfacf step 0");
        post_redisplay();
        break;
    default: break;
    }
}

static void energy_box(uint32_t, uint32_t *selection)
{
    bfacf_energy_filtering = (int)(*selection & 1);
    if (bfacf_knot)
        bfacf_knot->energy_filter = (uint8_t)bfacf_energy_filtering;
}

static void show_radio(uint32_t, uint32_t *selection)
{
    uint32_t m = *selection;
    execute_command_text(m & 8 ? "special +energy" : "special -energy");
    execute_command_text(m & 16 ? "special +rog" : "special -rog");
    execute_command_text(m & 32 ? "special +swrithe" : "special -swrithe");
    if (!(m & 1)) {
        knot_drawing_mode = 0;
    } else {
        if (knot_drawing_mode == 0 || (knot_drawing_mode & 1))
            knot_drawing_mode = 34;
        if (sv::cyl_rad > 0.3) {
            sv::cyl_rad = 0.1;
            sv::bead_radius = 0.18;
        }
    }
    sv::dirty = 1;
    post_redisplay();
}

static void method_radio(uint32_t, uint32_t *)
{
    set_bfacf_method(true);
}

static void plot_radio(uint32_t, uint32_t *)
{
    report_plot_quantity();
}

static void page_buttons(uint32_t argument)
{
    if (argument == 108)
        panel_set_page(page_mask(PAGE_MAP), 1);
    else
        panel_set_page(page_mask(PAGE_BFACF), argument);
}

void make_bfacf_panel()
{
    if (built)
        return;
    built = true;
    const uint32_t P = page_mask(PAGE_BFACF), B = 7;
    const uint32_t c = panel_default_button_colour;
    panel_label_sub("BFACF Basic", P, 1, 4, 275, 60, 15);
    panel_label_sub("BFACF Fancy", P, 2, 4, 275, 60, 15);
    panel_label_sub("BFACF Demos", P, 4, 4, 275, 60, 15);
    panel_label_sub("BFACF Load", P, 8, 4, 275, 60, 15);
    // The coarse z slider stands above the "Show:" groups: at y 18 it lay
    // over the row of undo, reset, help and exit (y 15 to 24).
    panel_slider_sub(SLIDER_FLAGS, &bfacf_z, nullptr, " z", z_slider, P, B, 4, 174, 10, 152, 0, 1);
    fine_z_slider = panel_slider_sub(SLIDER_FLAGS, &bfacf_z, nullptr, " z", z_slider, P, B, 4, 30, 10, 152, 0,
                                     BFACF_CRITICAL_Z);
    over_critical_label = panel_label_sub("over critical value", P, B, 24, 27.7, 60, 15);
    panel_slider_sub(SLIDER_FLAGS, &bfacf_p_plus, nullptr, " p(+2)", probability_sliders, P, B, 4, 42, 10, 152, 0, 1);
    panel_slider_sub(SLIDER_FLAGS, &bfacf_p_zero, nullptr, " p(0)", probability_sliders, P, B, 4, 54, 10, 152, 0, 1);
    panel_slider_sub(SLIDER_FLAGS, &bfacf_p_minus, nullptr, " p(-2)", probability_sliders, P, B, 4, 66, 10, 152, 0,
                     1);
    panel_label_sub("set probs: ", P, B, 4, 75.7, 22, 15);
    panel_button_sub(nullptr, engine_buttons, 0, "from z", "from z", c, PRESSED_COLOUR, P, B, 28, 78, 25, 8);
    panel_button_sub(nullptr, engine_buttons, 1, "0 only", "0 only", c, PRESSED_COLOUR, P, B, 57, 78, 25, 8);
    panel_button_sub(nullptr, engine_buttons, 2, "reduce", "reduce", c, PRESSED_COLOUR, P, B, 86, 78, 25, 8);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&bfacf_energy_filtering, " energy", energy_box, P, B, 115, 78, 7, 7);
    panel_slider_sub(SLIDER_FLAGS, &bfacf_nap, nullptr, " nap", nullptr, P, B, 4, 90, 10, 152, -0.1, 1.5);
    panel_slider_sub(INT_SLIDER_FLAGS, nullptr, &bfacf_step_size, " step size", nullptr, P, B, 4, 102, 10, 152, 1,
                     1000000);
    panel_button_sub(nullptr, engine_buttons, 4, "step", "", c, c, P, B, 4, 114, 25, 8);
    panel_button_sub(&bfacf_running, engine_buttons, 3, "stop", "run", c, c, P, B, 33, 114, 25, 8);
    panel_label_sub("Show:", P, B, 4, 161, 102.2, 20);
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&bfacf_show_mask,
                    " knot| occupied| empty| length | R of G| ACN / space writhe", show_radio, P, B, 4, 126.715,
                    6.857, 41.142);
    panel_label_sub("Simulation method:", P, B, 58, 161, 102.2, 20);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&bfacf_method, " BFACF | BFACFq | BFACFx | KJC | move 0| pivot",
                    method_radio, P, B, 58, 126.715, 6.857, 41.142);
    panel_label_sub("Plot:", P, B, 112, 161, 102.2, 20);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&bfacf_plot_kind, " nothing| length| R of G| ACN| swrithe| entropy| stos| vtos",
                    plot_radio, P, B, 112, 113.001, 6.857, 54.856);
    // The page buttons stand on every subpanel of the pages of mask 0x141111.
    const uint32_t pages = 0x141111, all = 0xFFFFFFFFu;
    panel_button_sub(nullptr, page_buttons, 1, "BFACF B", "", c, PRESSED_COLOUR, pages, all, 4, 4, 27.2, 10);
    panel_button_sub(nullptr, page_buttons, 2, "BFACF F", "", c, PRESSED_COLOUR, pages, all, 35.2, 4, 27.2, 10);
    panel_button_sub(nullptr, page_buttons, 4, "BFACF D", "", c, PRESSED_COLOUR, pages, all, 66.4, 4, 27.2, 10);
    panel_button_sub(nullptr, page_buttons, 108, "p-map", "", c, PRESSED_COLOUR, pages, all, 97.6, 4, 27.2, 10);
    uint8_t q = bfacf_quiet;
    bfacf_quiet = 1;
    set_move_probabilities(bfacf_knot, true, true, 0);
    bfacf_quiet = q;
    update_z_widgets();
    panel_refresh();
}

// Run as a command line of its own, after the `bfacf` line that built the
// page has used its words.
void schedule_bfacf_panel_scripts()
{
    execute_command_text("tfunc .4 <bfacf/init-load.qvs");
    execute_command_text("tfunc .2 <bfacf/init-basic.qvs");
    execute_command_text("tfunc .1 <bfacf/init-boxes.qvs");
    execute_command_text("tfunc .3 <bfacf/init-demos.qvs");
}
