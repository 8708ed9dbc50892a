// The two pages of the DNA looping search on the Constructions panel
// (panel 524288): "DNA looping search" (subpanel 2) and "DNA looping
// display" (subpanel 4).  Each is built once, at the first entry of either
// subpanel, and only with graphics.  Every button calls ldna_panel_action
// with its code.
#include <cmath>

#include "common/common.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "panel/panel.h"
#include "tools/tools.h"
#include "tools/upcalls.h"

namespace {

// Builds the search and display pages and turns their clicks and slider moves into changes of the
// search state or into command lines. enter_ldna_panel calls both builders, which do their work
// once and then return at their built flags. Plain sliders write straight into ldna or sv, while
// the radio groups write masks that small callbacks translate into the state's own values. Buttons
// go through ldna_panel_action, which first puts back the Holliday display settings for the codes
// that work on the link and finishes by refreshing the caption.
const uint32_t P = page_mask(PAGE_CONS);
constexpr uint32_t SEARCH = 2, DISPLAY = 4, BOTH = 6;
bool search_built = false, display_built = false;

// The radio groups' masks of the method, the join type and the verbose box.
uint32_t method_choice = 1, join_choice = 2, exclude_box = 1, verbose_box = 0;

// Passes the code through to ldna_panel_action, so a new button needs a matching case there.
PanelWidget *button(const char *text, uint32_t code, uint32_t sub, double x, double y, double w, double h = 10)
{
    const uint32_t c = panel_default_button_colour;
    return panel_button_sub(nullptr, ldna_panel_action, code, text, nullptr, c, c, P, sub, x, y, w, h);
}

// For sliders whose value is read afresh at each drawing, where a repaint is enough.
void redraw()
{
    tools_redisplay_view();
}

void close_changed()
{
    // The slider has already stored the angle; handing it to ldna_set_close lets whatever depends
    // on it follow. The repaint is needed just when zones, bit 32, are on view.
    ldna_set_close(ldna.close_angle);
    if (ldna_draw_mode & 32)
        tools_redisplay_view();
}

void intangle_changed()
{
    // Either slider of the pair lands here, so both ends are passed together.
    ldna_set_intangle(ldna.intangle_min, ldna.intangle_max);
}

void exclude_changed(uint32_t, uint32_t *selection)
{
    ldna.exclude = (*selection & 1) != 0;
}

void verbose_changed(uint32_t, uint32_t *selection)
{
    sv::verbose = (*selection & 1) != 0;
}

void method_changed(uint32_t, uint32_t *selection)
{
    // Mask 2 is the second entry, planar; any other mask falls back to method 1.
    ldna.method = (*selection & 2) ? 2 : 1;
}

void join_changed(uint32_t, uint32_t *selection)
{
    // Mask 1 is bezier and becomes join 1, the value join_points tests for; anything else becomes
    // 2, the straight line.
    ldna.join = (*selection & 1) ? 1 : 2;
}

void show_changed(uint32_t, uint32_t *)
{
    // The radio group writes ldna_draw_mode itself, which is why the selection argument goes
    // unused. What remains is to pass the arcs bit to the knot drawing and to switch the caption
    // on or off.
    ldna_follow_draw_mode();
    ldna_caption();
    tools_redisplay_view();
}

void bgvalue_changed()
{
    if (sv::bgvalue < 0)
        sv::bgvalue = 0;
    if (sv::bgvalue > 1)
        sv::bgvalue = 1;
    // Grey in the three low bytes under a full top byte: 0.5 gives lround(127.5) = 128 and so
    // 0xff808080.
    long g = lround(255 * sv::bgvalue);
    g = g < 0 ? 0 : g > 255 ? 255 : g;
    sv::background = (int32_t)(0xff000000u | (uint32_t)(g | g << 8 | g << 16));
    tools_redisplay_view();
}

void load_slider()
{
    ldna_browse_slider();
}

void format_slider()
{
    ldna_format_slider();
}

void browse_button(uint32_t step)
{
    // The step travels as an unsigned button code, so -1 arrives as 0xffffffff and is cast back to
    // a signed value here.
    ldna_browse_step((int)(int32_t)step);
}

// One row of the search page: a label and two sliders over the same range, sharing one callback.
void min_max(const char *label, double *lo, double *hi, double y, double from, double to, SliderCallback cb = nullptr)
{
    panel_label_sub(label, P, SEARCH, 4, y, 40, 10);
    panel_slider_sub(0x182, lo, nullptr, " min", cb, P, SEARCH, 17, y, 10, 67.5, from, to);
    panel_slider_sub(0x182, hi, nullptr, " max", cb, P, SEARCH, 88.5, y, 10, 67.5, from, to);
}

} // namespace

void ldna_panel_action(uint32_t code)
{
    // Codes from 101 up work on the link or the search, so the cylinder radius and colours are put
    // back before they run. For 110 this also means that the new picture holds the user's radius
    // and not a halved one.
    if (code >= 101)
        ldna_undo_holliday();
    undo_armed = 0;
    switch (code) {
    // The pages are switched as a typed line would, after the click's own
    // handling of the widgets shown.
    case 1:
        execute_command_text("panel set cons 2");
        break;
    case 2:
        execute_command_text("panel set cons 1");
        break;
    case 3:
        execute_command_text("<dna-spar.qvs");
        break;
    case 4:
        execute_command_text("<dna-ipar.qvs");
        break;
    case 5:
        execute_command_text("<dna-setandsearch.qvs");
        break;
    case 102:
        // The search is handed to tfunc as a command line instead of being run inside the click,
        // and the stop button, code 107, ends it by resetting tfunc.
        execute_command_text("del all");
        execute_command_text("tfunc 0.1 \"ldna try -1.0\"");
        break;
    case 103:
    case 104:
        // The code itself selects the result: 103 makes pre, 104 post.
        dna_make_pre_post((int)code);
        break;
    case 105:
    case 106:
        ldna_fetch(code == 105 ? LDNA_INVERSE : LDNA_DIRECT);
        break;
    case 107:
        execute_command_text("tfunc reset");
        break;
    case 108: {
        const double acn = ldna_acn(ldna.acnsplit);
        print_message_f("ACN = %f\n", acn);
        break;
    }
    case 109:
        ldna_remake();
        break;
    case 110:
        dna_make_holliday_junction();
        break;
    default:
        break;
    }
    // Reached by every code, since the loop type shown in the caption may have changed.
    ldna_caption();
}

void make_ldna_search_panel()
{
    if (search_built || !graphics_enabled)
        return;
    // Set before the widgets are made; without graphics the flag stays false and nothing is built.
    search_built = true;
    LdnaState &s = ldna;
    // The masks are seeded from the present state so that the boxes and radio groups open showing
    // what is in force.
    exclude_box = s.exclude ? 1 : 0;
    verbose_box = sv::verbose ? 1 : 0;
    method_choice = s.method == 2 ? 2 : 1;
    join_choice = s.join == 1 ? 1 : 2;
    panel_label_sub("DNA looping search", P, SEARCH, 4, 275, 60, 15);
    // BOTH is 2 | 4, so this slider and the next appear on the search and display pages alike.
    panel_slider_sub(0x182, &s.cone, nullptr, " cone", redraw, P, BOTH, 4, 263, 10, 74, 0, 180);
    panel_slider_sub(0x182, &s.fangle, nullptr, " fangle", redraw, P, BOTH, 82, 263, 10, 74, 0, 180);
    panel_slider_sub(0x181, &s.length0, nullptr, " length0", nullptr, P, SEARCH, 4, 251, 10, 74, 5, 150);
    panel_slider_sub(0x181, &s.length1, nullptr, " length1", nullptr, P, SEARCH, 82, 251, 10, 74, 5, 150);
    panel_slider_sub(0x182, &s.close_angle, nullptr, " close", close_changed, P, SEARCH, 4, 239, 10, 74, 0, 90);
    panel_slider_sub(0x181, nullptr, &s.nedges, " Nedges", nullptr, P, SEARCH, 82, 239, 10, 74, 9, 30);
    button("ACN", 108, SEARCH, 4, 227, 35);
    panel_radio_sub(RADIO_ANY_OF, &exclude_box, " exclude intradomainal xings", exclude_changed, P, SEARCH, 43, 227,
                    7, 7);
    min_max("inv", &s.acni_min, &s.acni_max, 215, 0, 3);
    min_max("dir", &s.acnd_min, &s.acnd_max, 203, 0, 3);
    min_max("intang", &s.intangle_min, &s.intangle_max, 191, 0, 180, intangle_changed);
    min_max("arc", &s.arc_min, &s.arc_max, 179, 70, 120);
    panel_slider_sub(0x81, &s.search_time, nullptr, " search", nullptr, P, SEARCH, 88.5, 167, 10, 67.5, 0.5, 102.2);
    button("set spar", 3, SEARCH, 4, 155, 35);
    button("set ipar", 4, SEARCH, 43, 155, 35);
    button("set from file and search", 5, SEARCH, 4, 143, 74);
    button("search", 102, SEARCH, 82, 143, 35);
    button("stop", 107, SEARCH, 121, 143, 35);
    const char *const kinds[5] = {"inv", "dir", "pre", "HJ", "post"};
    const uint32_t codes[5] = {105, 106, 103, 110, 104};
    // Five buttons 27.2 wide with gaps of 4: the last starts at 4 + 31.2 * 4 = 128.8 and ends at
    // 156, flush with the sliders above.
    for (int k = 0; k < 5; ++k)
        button(kinds[k], codes[k], SEARCH, 4 + 31.2 * k, 131, 27.2);
    panel_label_sub("Browse:", P, SEARCH, 4, 119, 60, 10);
    panel_radio_sub(RADIO_ANY_OF, &verbose_box, " verbose output", verbose_changed, P, SEARCH, 84, 119, 7, 7);
    panel_slider_sub(0x82, nullptr, &ldna_browse_digits, " format", format_slider, P, SEARCH, 4, 107, 10, 74, 2, 5);
    panel_slider_sub(0x181, nullptr, &ldna_browse_count, " num soln", nullptr, P, SEARCH, 82, 107, 10, 74, 10, 1000);
    panel_slider_sub(0x182, nullptr, &ldna_browse_index, " load", load_slider, P, SEARCH, 4, 95, 10, 74, 0, 100);
    const uint32_t c = panel_default_button_colour;
    const char *const steps[3] = {"load", "prev", "next"};
    const int32_t step_values[3] = {0, -1, 1};
    // Step 0 reads the present index again, while -1 and 1 move to a neighbour.
    for (int k = 0; k < 3; ++k)
        panel_button_sub(nullptr, browse_button, (uint32_t)step_values[k], steps[k], nullptr, c, c, P, SEARCH,
                         82 + 26 * k, 95, 22, 10);
    panel_radio_sub(RADIO_ONE_OF, &method_choice, "default|planar", method_changed, P, SEARCH, 4, 77, 5, 15);
    panel_label_sub("method", P, SEARCH, 29, 77, 30, 10);
    panel_radio_sub(RADIO_ONE_OF, &join_choice, "bezier|line", join_changed, P, SEARCH, 66.4, 77, 5, 15);
    panel_label_sub("join", P, SEARCH, 91.4, 77, 30, 10);
    button("remake", 109, SEARCH, 124.8, 80, 27.2);
    button("--> Display", 1, SEARCH, 4, 4, 48);
    // The link back sits on the display page but is made by whichever builder runs second, so it
    // appears once in either order.
    if (display_built)
        button("--> Search", 2, DISPLAY, 4, 4, 48);
}

void make_ldna_display_panel()
{
    if (display_built || !graphics_enabled)
        return;
    display_built = true;
    // Both faces of the cones and fans are drawn ("backface f").
    TOOLS_UPCALL(backface, 0);
    LdnaState &s = ldna;
    panel_label_sub("DNA looping display", P, DISPLAY, 4, 275, 60, 15);
    panel_slider_sub(0x181, &s.cone_height, nullptr, " height", redraw, P, DISPLAY, 4, 251, 10, 74, 0.2, 5);
    panel_slider_sub(0x181, nullptr, &s.cone_slices, " slices", redraw, P, DISPLAY, 4, 239, 10, 74, 5, 102);
    panel_slider_sub(0x181, nullptr, &s.cone_stacks, " stacks", redraw, P, DISPLAY, 4, 227, 10, 74, 1, 30);
    panel_slider_sub(0x181, &s.fan_height, nullptr, " height", redraw, P, DISPLAY, 82, 251, 10, 74, 0.2, 5);
    panel_label_sub("Show:", P, DISPLAY, 4, 211, 30, 10);
    panel_label_sub("Label font:", P, DISPLAY, 34, 211, 40, 10);
    // The utility sphere's group (its sliders 10 high and 74 wide).
    TOOLS_UPCALL(add_sphere_panel_objects, P, DISPLAY, 82, 211, 10, 74);
    // The group edits the draw mode in place, so the order of entries fixes the bits: arcs 1,
    // points 2, vectors 4, cones 8, fans 16, zones 32, perps 64, chords 128, text 256. Reordering
    // them would break the tests in the drawing code.
    panel_radio_sub(RADIO_ANY_OF, (uint32_t *)&ldna_draw_mode,
                    " arcs| points| vectors| cones| fans| zones| perps| chords| text", show_changed, P, DISPLAY, 4, 157,
                    30, 54);
    // The entry order must match font_switch in the drawing, which picks its font by bit position.
    panel_radio_sub(RADIO_ONE_OF, &s.label_font, " Helvetica| Helvetica (sm)| Times| Other",
                    [](uint32_t, uint32_t *) { tools_redisplay_view(); }, P, DISPLAY, 34, 187, 30, 24);
    panel_slider_sub(0x181, &sv::cyl_rad, nullptr, " cyl-rad", redraw, P, DISPLAY, 4, 145, 10, 74, 0.02, 2);
    panel_slider_sub(0x181, &s.label_offset, nullptr, " offset", redraw, P, DISPLAY, 4, 133, 10, 74, 0.2, 2);
    panel_slider_sub(0x181, &s.vector_scale, nullptr, " vscale", redraw, P, DISPLAY, 4, 121, 10, 74, 0.2, 2);
    // The inverse of bgvalue_changed, taken from the green byte: 128 gives about 0.502, so the
    // slider opens at the present background.
    sv::bgvalue = ((sv::background >> 8) & 0xff) / 255.0;
    panel_slider_sub(0x182, &sv::bgvalue, nullptr, " bgvalue", bgvalue_changed, P, DISPLAY, 4, 109, 10, 74, 0, 1);
    if (search_built)
        button("--> Search", 2, DISPLAY, 4, 4, 48);
}

void enter_ldna_panel(uint32_t, uint32_t subpanel)
{
    // Other subpanels of the same panel build nothing.
    if (subpanel != SEARCH && subpanel != DISPLAY)
        return;
    make_ldna_search_panel();
    make_ldna_display_panel();
}
