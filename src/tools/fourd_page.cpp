// The 4D page (panel 1): the four-dimensional model's buttons, sliders and
// radio groups.  Sliders and buttons call the 4-D tool's callbacks
// (tools/fourd.h); the radio groups write the tool's variables directly
// (the projection mode, the display letters s, c, a, the update hold, the
// colour mode `4dscm` and the axes of the three rotation planes), which
// the builders read at the next rebuild.
//
// Layout, top down below the tabs: the title row with Spin, the movie
// toggle and Reset; the example buttons (made by `button` lines, at y 260
// and 248); the increments, the angles and the colour sliders; the four
// radio groups; the six axis groups of the planes at the bottom.
#include "panel/panel.h"
#include "panel/upcalls.h"
#include "tools/fourd.h"
#include "tools/tools.h"

static bool fourd_page_built = false;
// The axis groups hold masks as the radio's bits (w 1, z 2, y 4, x 8).
static_assert(sizeof(rotation_planes_4d[0][0]) == sizeof(uint32_t), "the planes' masks are radio selections");

static void make_example_buttons()
{
    static const char *const lines[] = {
        "button 1 tsinit <tsinit.qvs 30 260 20 10",      "button 1 tsinit2 <tsinit2.qvs -1 -1 20 10",
        "button 1 tsinit4 <tsinit4.qvs -1 -1 20 10",     "button 1 slice   <4d-slice.qvs -1 -1 20 10",
        "button 1 120-cell <120-cell.qvs -1 -1 20 10", "button 1 tscheck tscheck 5 248 20 10",
    };
    for (const char *line : lines)
        execute_command_text(line);
}

void build_4d_panel()
{
    if (fourd_page_built)
        return;
    fourd_page_built = true;
    const uint32_t P = page_mask(PAGE_4D);
    const uint32_t c = panel_default_button_colour;
    const double H = 8, X = 4, W = 152;
    panel_label("4D knots", P, X, 278, 36, H);
    panel_button(nullptr, main_panel_callback, 10, "Spin", nullptr, c, c, P, 42, 278, 24, H);
    panel_button(&fourd_movie_toggle, main_panel_callback, 11, "Stop movie", "Start movie", c, c, P, 68, 278, 50,
                 H);
    panel_button(nullptr, main_panel_callback, 12, "Reset", nullptr, c, c, P, 120, 278, 36, H);
    panel_label("Examples:", P, X, 262, 24, H);
    make_example_buttons();
    panel_slider(0x82, nullptr, &sv::tsn, " tsn", nullptr, P, 28, 249, H, 128, -5, 5);

    const char *const increments[] = {" th0 inc", " th1 inc", " th2 inc"};
    const char *const angles[] = {" theta0", " theta1", " theta2"};
    for (int i = 0; i < 3; ++i)
        panel_slider(0x82, &rotation_rates_4d[i], nullptr, increments[i], spin_movie_callback, P, X, 236 - 9 * i,
                     H, W, -102.2, 102.2);
    for (int i = 0; i < 3; ++i)
        panel_slider(0x82, &rotation_degrees_4d[i], nullptr, angles[i], spin_theta_callback, P, X, 206 - 9 * i, H,
                     W, 0, 360);
    panel_slider(0x82, &sv::fourd_hue, nullptr, " Hue", fourd_update_callback, P, X, 176, H, W, 0, 360);
    panel_slider(0x81, &sv::fourd_hmult, nullptr, " Hue Mult", fourd_update_callback, P, X, 167, H, W, 0.5, 5);
    panel_slider(0x82, &sv::fourd_sat, nullptr, " Saturation", fourd_update_callback, P, X, 158, H, W, 0, 1);
    panel_slider(0x82, &latitude_band[0], nullptr, " Lat Centre", latitude_band_callback, P, X, 149, H, W, -90, 90);
    panel_slider(0x82, &latitude_band[1], nullptr, " Lat Range", latitude_band_callback, P, X, 140, H, W, 0, 180);
    panel_slider(0x82, &sv::fourd_vdepth, nullptr, " w depth", fourd_update_callback, P, X, 131, H, W, -10, 10);
    panel_slider(0x81, &sv::fourd_eye, nullptr, " 4D eye", fourd_update_callback, P, X, 122, H, W, 5, 65);

    panel_label("4D -> 3D", P, X, 108, 36, H);
    panel_label("mapping", P, X, 100, 36, H);
    panel_radio(RADIO_ONE_OF, (uint32_t *)&projection_mode_4d, " Ortho| Persp| Weird ", P, 42, 92, 38, 24);
    panel_radio(RADIO_ANY_OF, (uint32_t *)&fourd_display_mode, " Surface| 4D cube| Axes", P, 82, 92, 40, 24);
    panel_radio(RADIO_ONE_OF, (uint32_t *)&fourd_update_hold, " Noupdate| Update  ", P, 124, 100, 34, 16);
    panel_radio(RADIO_ONE_OF, (uint32_t *)&sv::fourd_scm, " Depth| Latitude", P, 4, 78, 40, 12);
    for (int plane = 0; plane < 3; ++plane)
        for (int axis = 0; axis < 2; ++axis)
            panel_radio(RADIO_ONE_OF, (uint32_t *)&rotation_planes_4d[plane][axis], " w| z| y| x", P,
                        X + 26 * (2 * plane + axis), 28, 24, 40);
}
