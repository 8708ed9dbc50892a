// The Dynamics page (panel 12): a switch and the strengths of every force
// term of the relaxation; and the relaxation block at the bottom of the
// Main page (panel 0), which runs and steers it.  One builder makes both,
// at the first entry of either page.
//
// Dynamics page layout, top down below the tabs: the switches in a left
// column (x 4, 40 wide), the sliders of each term beside them (x 46, 110
// wide), and the step limits across the page at the bottom.
#include "panel/panel.h"
#include "panel/upcalls.h"
#include "physics/physics.h"

// Handed by address to the Hide/Show button on the Dynamics page as its state; no code here writes
// it directly.
int32_t anchor_display_state = 0;

static bool dynamics_built = false;
// Remembers that the complaint has been made and not yet withdrawn, so dragging a slider does not
// repeat it at every step.
static bool maxdr_warning_standing = false;

// Compares the two step limits and reports only when the answer changes: one complaint on entering
// the bad range, one message on leaving it. When collisions are allowed the comparison is skipped
// and the standing warning is left as it was.
void check_maxdr_close()
{
    if (collision_mode == COLLISION_ALLOW)
        return;
    // The limit lies slightly below close, so the warning comes just before the two are equal:
    // with close at 0.2, max_dr may go up to about 0.199.
    if (sv::max_dr > 0.995 * sv::close) {
        if (!maxdr_warning_standing) {
            complain("!Quorvane cannot maintain knot type during relaxation if max-dr >= close");
            maxdr_warning_standing = true;
        }
    } else if (maxdr_warning_standing) {
        print_message("\n *** relationship between max-dr and close is now satisfactory\n");
        maxdr_warning_standing = false;
    }
}

// Adapts the unsigned value carried by the button to the int that the relaxation callback takes.
// The largest value used here, 2000000000, still fits in a 32-bit int.
static void run_control(uint32_t steps)
{
    relax_button_callback((int)steps);
}

// Passes the chosen row on to set_force_type, so a change of damping goes through that routine as
// well as through the radio group's own variable.
static void damping_chosen(uint32_t, uint32_t *type)
{
    set_force_type((int)*type);
}

static void delete_beads(uint32_t)
{
    delete_beads_button_callback();
}

// The two helpers below fix the column, size and page, so each force term needs only its variable,
// label, height and range. A switch and the first slider of its term share the same y, which is
// what keeps them on one row.
static void build_force_page()
{
    const uint32_t D = page_mask(PAGE_DYNA);
    uint32_t c = panel_default_button_colour;
    const double SW_X = 4, SW_W = 40, SL_X = 46, SL_W = 110, H = 8;
    // The flags are int32_t while the radio widget takes uint32_t; C++ allows access through the
    // signed or unsigned counterpart of the same type, so the cast is legal.
    auto toggle = [&](int32_t *flag, const char *label, double y) {
        panel_radio(RADIO_ANY_OF, (uint32_t *)flag, label, D, SW_X, y, SW_W, H);
    };
    // Every slider made here shares redisplay_if_changed. The max-dr and close sliders need
    // another callback and the full page width, so they call panel_slider directly.
    auto slider = [&](int flags, double *value, const char *label, double y, double min, double max) {
        panel_slider(flags, value, nullptr, label, redisplay_if_changed, D, SL_X, y, H, SL_W, min, max);
    };
    panel_label("Dynamics", D, 4, 278, 40, 8);
    toggle(&sv::elecforce, " elec ", 268);
    slider(0x81, &sv::charge, " charge", 268, 0.13, 30);
    slider(0x82, &sv::power, " power", 259, 1, 6);
    toggle(&sv::mechforce, " mech ", 248);
    slider(0x81, &sv::hooke, " hooke", 248, 0.066, 30);
    toggle(&sv::amechforce, " amech", 238);
    slider(0x82, &sv::spring_length, " spring", 238, 0, 4);
    slider(0x82, &sv::amfpower, " amfpower", 229, 0.4, 5);
    toggle(&sv::symmforce, " symm ", 218);
    slider(0x81, &sv::syfmag, " syfmag", 218, 0.05, 10);
    toggle(&sv::velforce, " velfo ", 208);
    slider(0x82, &sv::velmag, " velmag", 208, 0, 0.8);
    toggle(&sv::gravity, " grav ", 198);
    slider(0x81, &sv::grastrength, " grastr", 198, 0.005, 1);
    toggle(&sv::anchor, " anch ", 188);
    toggle(&sv::ancauto, " ancauto", 178);
    // The anchor buttons take the slider column at y 178, beside the ancauto switch, which has no
    // slider of its own; ancmag sits one row higher, beside anch.
    panel_button(nullptr, main_panel_callback, 22, "anch", nullptr, c, c, D, SL_X, 178, 24, H);
    panel_label("set anchors", D, 72, 178, 40, H);
    panel_button(&anchor_display_state, main_panel_callback, 23, "Hide", "Show", c, c, D, 116, 178, 40, H);
    slider(0x81, &sv::ancmag, " ancmag", 188, 0.01, 3);
    toggle(&sv::thermalforce, " therm", 168);
    slider(0x81, &sv::thfstrength, " thfstr", 168, 0.005, 1);
    toggle(&sv::tanforce, " tanf", 158);
    slider(0x81, &sv::tanmag, " tanmag", 158, 0.005, 9);
    toggle(&sv::drag, " drag", 148);
    slider(0x81, &sv::dragmag, " dragmag", 148, 0.2, 15);
    // Both sliders call the same check, since moving either one can break or restore the relation
    // between them.
    panel_slider(0x181, &sv::max_dr, nullptr, " max-dr", check_maxdr_close, D, 4, 136, H, 152, 0.01, 2);
    panel_slider(0x181, &sv::close, nullptr, " close", check_maxdr_close, D, 4, 127, H, 152, 0.01, 2);
    panel_slider(0x81, &sv::tinc, nullptr, " tinc", redisplay_if_changed, D, 4, 118, H, 152, 0.13, 30);
}

static void build_relaxation_block()
{
    const uint32_t M = page_mask(PAGE_MAIN);
    uint32_t c = panel_default_button_colour;
    const double H = 8;
    panel_label("Dynamics", M, 4, 82, 30, H);
    // One button for running: relax_running is its state, and a press asks for 2000000000 steps,
    // in effect an open-ended run.
    panel_button(&relax_running, run_control, 2000000000u, "go 0", "go", c, c, M, 36, 82, 22, H);
    panel_button(nullptr, main_panel_callback, 115, "A", nullptr, c, c, M, 60, 82, 14, H);
    panel_button(nullptr, main_panel_callback, 116, "B", nullptr, c, c, M, 76, 82, 14, H);
    panel_button(nullptr, main_panel_callback, 100, "Init", nullptr, c, c, M, 92, 82, 20, H);
    panel_button(nullptr, main_panel_callback, 120, "zero", nullptr, c, c, M, 114, 82, 20, H);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&force_type, " Undamped| Damped | ??", damping_chosen, M, 1, 4, 63, 72,
                    18);
    panel_radio(RADIO_ONE_OF, (uint32_t *)&collision_mode, " Collide| ?? | No Collide", M, 80, 63, 76, 18);
    panel_slider(0x84, nullptr, &sv::dstep, " dstep", redisplay_if_changed, M, 4, 53, H, 130, 1, 102);
    panel_button(nullptr, delete_beads, 0, "dbeads", nullptr, c, c, M, 136, 53, 20, H);
    panel_slider(0x82, nullptr, &sv::stusplit, " stusplit", redisplay_if_changed, M, 4, 44, H, 152, 0, 60);
    // The ranges of dbmin (3 to 8) and dbfail (10 to 102) do not overlap, so values set with these
    // sliders keep dbmin below dbfail.
    panel_slider(0x82, nullptr, &sv::dbmin, " dbmin", redisplay_if_changed, M, 4, 35, H, 152, 3, 8);
    panel_slider(0x82, nullptr, &sv::dbfail, " dbfail", redisplay_if_changed, M, 4, 26, H, 152, 10, 102);
}

void build_dynamics_panel()
{
    if (dynamics_built)
        return;
    dynamics_built = true;
    build_force_page();
    build_relaxation_block();
}
