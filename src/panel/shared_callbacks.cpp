// The Surface properties page (panel 3) and the callbacks that the Main,
// Export and Edit pages share: the draw-style radio callback, the tube
// resolution check and the zoo hint.
#include "model/drawing_state.h"
#include "panel/panel.h"
#include "panel/upcalls.h"
#include "physics/physics.h"

// Registers the surface widgets once and supplies callbacks that keep drawing settings consistent
// before the view is redrawn. The widgets hold pointers into the sv settings, so a slider or radio
// changes the value directly and the callback just has to ask for a redisplay. The draw-style and
// tube callbacks first correct the value they are given.
static bool surface_built = false;

static void redisplay_view()
{
    if (panel_upcalls.redisplay_view)
        panel_upcalls.redisplay_view();
}

// Adapts redisplay_view to the signature a radio callback needs; the old and new values do not
// matter here.
static void redisplay_view_radio(uint32_t, uint32_t *)
{
    redisplay_view();
}

// "--> Basic" shows subpanel 1 << argument of the Surface page.
static void surface_subpanel(uint32_t argument)
{
    panel_set_page(page_mask(PAGE_SURF), 1u << argument);
}

static void surface_nothing(uint32_t) {}

void build_surface_panel()
{
    // A second pass would add the same widgets to the page again.
    if (surface_built)
        return;
    surface_built = true;
    const uint32_t P = page_mask(PAGE_SURF);
    panel_label("Surface properties", P, 4, 275, 40, 10);
    panel_label("colouring mode:", P, 4, 263, 60, 15);
    panel_label("smooth tubes", P, 4, 257, 40, 15);
    panel_label("cylinders", P, 44, 257, 40, 15);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&sv::scmode, " mat| auto| fancy", redisplay_view_radio, P, 1, 6, 240.5,
                    6.857, 20.571);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&sv::ccmode, " mat| auto| fancy", redisplay_view_radio, P, 1, 45, 240.5,
                    6.857, 20.571);
    // A row fills either value or int_value and leaves the other null. The y values fall by 12
    // from 228.5 to 84.5. The mask 72 is 64 + 8, so the cylinder radius slider belongs to page 6
    // as well as page 3.
    struct SliderRow {
        int flags;
        const char *label;
        double *value;
        int32_t *int_value;
        double min, max, y;
        uint32_t mask;
    } rows[] = {
        {0x82, " hstart", &sv::hstart, nullptr, 0, 360, 228.5, P},
        {0x82, " hincr", &sv::hincr, nullptr, -180, 180, 216.5, P},
        {0x82, " satur", &sv::saturation, nullptr, 0, 1, 204.5, P},
        {0x82, " value", &sv::value, nullptr, 0, 1, 192.5, P},
        {0x81, " cyl-rad", &sv::cyl_rad, nullptr, 0.02, 2, 180.5, 72},
        {0x82, " broff", &sv::broff, nullptr, -4, 6, 168.5, P},
        {0x82, " vcn  ", nullptr, &sv::vcn, 0, 14, 156.5, P},
        {0x82, " vcA  ", &sv::vcA, nullptr, -2, 2, 144.5, P},
        {0x82, " vcphi", &sv::vcphi, nullptr, 0, 6.283185307179586, 132.5, P},
        {0x82, " bezcpp", &sv::bezcpp, nullptr, 0, 1.5, 120.5, P},
        {0x82, " twist", &sv::twist, nullptr, -300, 300, 108.5, P},
        {0x81, " fscale", &sv::fscale, nullptr, 1, 2000, 96.5, P},
        {0x81, " cluster", &sv::cluster_radius, nullptr, 0.02, 1.5, 84.5, P},
    };
    for (const SliderRow &r : rows)
        panel_slider(r.flags, r.value, r.int_value, r.label, redisplay_view, r.mask, 4, r.y, 10, 152, r.min, r.max);
    uint32_t c = panel_default_button_colour;
    panel_button_sub(nullptr, surface_subpanel, 0, "--> Basic", nullptr, c, c, P, 2, 4, 4, 42, 10);
    panel_button_sub(nullptr, surface_nothing, 1, "enable", nullptr, c, c, P, 2, 56, 4, 40, 10);
    panel_button_sub(nullptr, surface_nothing, 2, "draw flat", nullptr, c, c, P, 2, 108, 4, 40, 10);
}

void draw_style_callback(uint32_t p, uint32_t *mode)
{
    uint32_t m = *mode;
    // p is the mask before the click, so fresh holds the bits just switched on. Bits 16, 32 and 64
    // exclude one another, and so do 1, 2, 4 and 8; the newest wins. From p = 17, switching on 32
    // gives m = 49, and clearing 16 leaves 33. Switching a bit off leaves fresh empty and the rest
    // unchanged.
    uint32_t fresh = m & ~p;
    if (fresh & 32)
        m &= ~(16u | 64u);
    else if (fresh & 16)
        m &= ~(32u | 64u);
    else if (fresh & 64)
        m &= ~(16u | 32u);
    if (fresh & 8)
        m &= ~(1u | 2u | 4u);
    else if (fresh & 2)
        m &= ~(1u | 4u | 8u);
    else if (fresh & 1)
        m &= ~(2u | 4u | 8u);
    else if (fresh & 4)
        m &= ~(1u | 2u | 8u);
    *mode = m;
    if (m != p)
        redisplay_view();
}

void check_tube_resolution()
{
    if (sv::ncurve < 1)
        sv::ncurve = 1;
    // The upper bound is applied before the lower one, so 2 segments remain the minimum even if
    // max_nseg were smaller.
    if (sv::nsegments > max_nseg)
        sv::nsegments = max_nseg;
    if (sv::nsegments < 2)
        sv::nsegments = 2;
    redisplay_if_changed();
}

void zoo_hint(uint32_t)
{
    print_message("\n\n *** If part of the zoo is missing (you see only every second knot or none at all)\n     then "
                  "try changing the `progressive' option.\n");
}

// No page of this program shows a table of component rows.
void refresh_component_panel() {}
