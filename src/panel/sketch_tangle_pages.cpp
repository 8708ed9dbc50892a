// The Sketch page (panel 2) and the tangle calculator page (panel 14), with
// the three page switches of the Nexalon page (panel 9).
//
// Sketch page layout, top down: the sketch buttons, the rotations and
// reflections, the view sliders, the sketch's own settings, the component
// endings and draw styles, the after-sketching switches and the tutorial.
// The calculator page: one row of keys under each label, the integer
// tangle's slider, the settings of the tangle display below.
#include <cstdio>

#include "construct/construct.h"
#include "edit/edit.h"
#include "edit/motions.h"
#include "edit/sketch.h"
#include "model/link.h"
#include "panel/panel.h"
#include "panel/upcalls.h"
#include "physics/physics.h"

// Builds the sketch and tangle pages and translates their button arguments into editing commands,
// calculator keys or page switches. Each builder registers its widgets once, guarded by its flag,
// and the widgets keep pointers to the settings they change. Sketch buttons go through
// sketch_button or sketch_rotate_reflect, which redraw the view after the action. Calculator keys
// carry their character as the argument and go through press_key to the calculator. The button
// that creates an integer tangle takes its number from the static value the slider edits.
static bool sketch_built = false, tangle_built = false;

static const char BASIC_SKETCHING_TUTORIAL[] = "https://quorvane.org/videos/basic-sketching";

static void view_redisplay()
{
    if (panel_upcalls.redisplay_view)
        panel_upcalls.redisplay_view();
}

void sketch_rotate_reflect(uint32_t index)
{
    static const char axes[3] = {'x', 'y', 'z'};
    // Indices 0 to 5 are rotations: index % 3 picks the axis, and the first three turn by 90
    // degrees, the others by -90. Index 4 is y by -90. Indices 6 to 9 are reflections, with 9
    // passing "r" for the random one. The labels in build_sketch_panel have to keep this order.
    if (index <= 5) {
        const double degrees = index < 3 ? 90 : -90;
        for (int c = 0; c < component_count; ++c)
            rotate_component_axis(c, axes[index % 3], degrees);
        new_command();
    } else if (index <= 9) {
        static const char *const letters[] = {"x", "y", "z", "r"};
        reflect_command(letters[index - 6], 0, "", 1);
    }
    // Runs for rotations and reflections alike, so the changed coordinates are marked before the
    // view is asked to redraw.
    sv::dirty = 1;
    view_redisplay();
}

static void sketch_button(uint32_t id)
{
    switch (id) {
    case 0: sketch_delete_all(); break;
    case 1: sketch_delete_last_bead(); break;
    case 2: finish_sketch(); break;
    case 3: sketch_toggle_backdrop(); break;
    case 4: sketch_end_component(0); break;
    case 5: sketch_end_component(1); break;
    case 6: execute_command_text("hide toggle"); break;
    case 7: {
        char line[256];
        snprintf(line, sizeof line, "www %s", BASIC_SKETCHING_TUTORIAL);
        execute_command_text(line);
        break;
    }
    }
    // Redraws after whichever action ran, so the cases need no redisplay of their own.
    view_redisplay();
}

void build_sketch_panel()
{
    if (sketch_built)
        return;
    sketch_built = true;
    const uint32_t P = page_mask(PAGE_SKETCH);
    const uint32_t c = panel_default_button_colour;
    const double H = 8;
    panel_label("Sketch", P, 4, 278, 30, H);
    panel_button(nullptr, sketch_button, 0, "Delete all", nullptr, c, c, P, 4, 266, 36, H);
    panel_button(nullptr, sketch_button, 1, "Delete last", nullptr, c, c, P, 42, 266, 38, H);
    panel_button(nullptr, sketch_button, 2, "Finish", nullptr, c, c, P, 82, 266, 26, H);
    panel_button(&backdrop_button_state, sketch_button, 3, "Kill Backdrop", "Load Backdrop", c, c, P, 110, 266, 46,
                 H);
    panel_label("Rotate about (degrees)...", P, 4, 254, 90, H);
    static const char *const turns[] = {"x 90", "y 90", "z 90", "x -90", "y -90", "z -90"};
    for (int i = 0; i < 6; ++i)
        panel_button(nullptr, sketch_rotate_reflect, (uint32_t)i, turns[i], " ", c, c, P, 4 + 26 * i, 244, 24, H);
    panel_label("Reflect ...", P, 4, 232, 40, H);
    static const char *const mirrors[] = {"x", "y", "z", "random"};
    // The last button is wider to fit its label: it starts at 46 + 3 * 26 = 124 and ends at 156,
    // level with the right end of the 152 unit sliders that start at 4.
    for (int i = 0; i < 4; ++i)
        panel_button(nullptr, sketch_rotate_reflect, (uint32_t)(6 + i), mirrors[i], nullptr, c, c, P, 46 + 26 * i,
                     232, i == 3 ? 32 : 24, H);
    panel_slider(0x81, &sv::scale, nullptr, " scale", redisplay_if_changed, P, 4, 218, H, 152, 0.1, 2);
    panel_slider(0x82, &sv::trx, nullptr, " trx", redisplay_if_changed, P, 4, 209, H, 152, -14, 14);
    panel_slider(0x82, &sv::try_, nullptr, " try", redisplay_if_changed, P, 4, 200, H, 152, -14, 14);
    // Unlike the three sliders above, this one and the threshold have no callback, so moving them
    // stores the value without asking for a redisplay through one.
    panel_slider(0x81, &sv::alpha, nullptr, " alpha", nullptr, P, 4, 188, H, 152, 0.3, 2);
    panel_slider(0x82, nullptr, &sketch_bead_spacing, " threshold", nullptr, P, 4, 179, H, 152, 4, 80);
    panel_label("Complete this component...", P, 4, 166, 100, H);
    panel_button(nullptr, sketch_button, 4, "as open", nullptr, c, c, P, 4, 156, 36, H);
    panel_button(nullptr, sketch_button, 5, "as closed", nullptr, c, c, P, 42, 156, 36, H);
    panel_button(nullptr, sketch_button, 6, "hide toggle", nullptr, c, c, P, 110, 156, 46, H);
    // These two ids belong to main_panel_callback, so the buttons share the Main page's handling
    // of the draw style and not the numbering of sketch_button.
    panel_button(nullptr, main_panel_callback, 101, "beads & cyls", nullptr, c, c, P, 4, 144, 50, H);
    panel_button(nullptr, main_panel_callback, 102, "smooth tubes", nullptr, c, c, P, 56, 144, 50, H);
    panel_label("After sketching...", P, 4, 130, 70, H);
    panel_radio(RADIO_ANY_OF, (uint32_t *)&sv::clas, " centre link", P, 4, 120, 60, 8);
    panel_radio(RADIO_ANY_OF, (uint32_t *)&sketch_auto_split, " enable auto splitting", P, 4, 111, 90, 8);
    panel_label("Tutorials", P, 4, 98, 40, H);
    panel_button(nullptr, sketch_button, 7, "basic sketching", nullptr, c, c, P, 4, 88, 60, H);
}

// ---------------------------------------------------------------------------
// The tangle calculator page
// ---------------------------------------------------------------------------

// The integer tangle's twists (the " N" slider).
static int32_t integer_tangle_twists = 1;

static void press_key(uint32_t c)
{
    tangle_calc_press_key((char)c);
}

void tangle_create_integer(uint32_t)
{
    tangle_calc_load_settings();
    tangle_calc_push_integer(integer_tangle_twists);
    view_redisplay();
}

void select_tangle_page(uint32_t index)
{
    // Index 0 opens the calculator; 1, 2 and 3 open the Nexalon page on subpanel masks 2, 4 and 8.
    if (index == 0)
        panel_set_page(page_mask(PAGE_TC), 1);
    else
        panel_set_page(page_mask(PAGE_NEXALON), 1u << index);
}

static void key(char ch, uint32_t panel, double x, double y)
{
    char label[8];
    snprintf(label, sizeof label, " %c ", ch);
    const uint32_t c = panel_default_button_colour;
    // Going through unsigned char keeps a character with its high bit set from being sign-extended
    // into a large argument. press_key narrows it back to the same character.
    panel_button(nullptr, press_key, (uint32_t)(unsigned char)ch, label, nullptr, c, c, panel, x, y, 10, 8);
}

void tangle_polyhedron_keys(double x, double y, double step, double w, double h)
{
    const int n = init_basic_polyhedra();
    const uint32_t P = page_mask(PAGE_TC), c = panel_default_button_colour;
    for (int i = 0; i < n; ++i) {
        const char letter = basic_polyhedra[i].letter;
        // These two letters already have keys in the "NDcS" row that the builder draws first.
        // Skipping them before x advances leaves no gap in the row.
        if (letter == 'S' || letter == 'c')
            continue;
        const char label[2] = {letter, 0};
        panel_button(nullptr, press_key, (uint32_t)(unsigned char)letter, label, nullptr, c, c, P, x, y, w, h);
        x += step;
    }
}

void build_tangle_calculator_panel()
{
    // Stands before the guard, so the settings are loaded again on each call while the widgets are
    // built once.
    tangle_calc_load_settings();
    if (tangle_built)
        return;
    tangle_built = true;
    const uint32_t P = page_mask(PAGE_TC), c = panel_default_button_colour;
    const double H = 8, STEP = 12;
    panel_label("Tangle Calculator", P, 4, 278, 70, H);
    struct Row {
        const char *label;
        const char *keys;
    } rows[] = {
        {"Primitive tangles", "123456789"},
        {"", "0i?"},
        {"Algebraic tangles", "$|"},
        {"Unary operators", "r+-xyzZ@"},
        {"Binary operators", "#*&"},
        {"N-ary operators (N >= 2)", "o"},
        {"Misc", "`"},
        {"Stack operators", "!~<>e"},
        {"Embed in polyhedron and copy to arena", "NDcS"},
    };
    // y runs down the page. A labelled row puts its label at y and its keys 10 lower, then moves
    // 12 on: the first has its label at 266 and keys at 256. The second has no label and puts its
    // keys at 244. After the nine rows y is 78, where the settings begin.
    double y = 266;
    for (const Row &r : rows) {
        if (*r.label) {
            panel_label(r.label, P, 4, y, 120, H);
            y -= 10;
        }
        double x = 4;
        for (const char *k = r.keys; *k; ++k, x += STEP)
            key(*k, P, x, y);
        // Row "0i?" is recognised by its first key. Its three keys end at 4 + 2 * 12 + 10 = 38,
        // which leaves room for the slider at 42 and the button at 104.
        if (r.keys[0] == '0') {
            panel_slider_sub(0x982, nullptr, &integer_tangle_twists, " N", nullptr, P, 1, 42, y, H, 60, -2, 2);
            panel_button_sub(nullptr, tangle_create_integer, 0, "<-- create", nullptr, c, c, P, 1, 104, y, 40, H);
        }
        // x is now 4 + 4 * 12 = 52, just past the row's own four keys, so the remaining polyhedron
        // letters continue the same line.
        if (r.keys[0] == 'N')
            tangle_polyhedron_keys(x, y, STEP, 10, H);
        y -= 12;
    }
    panel_slider_sub(0x182, &sv::tgvas, nullptr, " tgvas", nullptr, P, 1, 4, y, H, 152, 1, 5);
    panel_slider_sub(0x182, &sv::tgfuzz, nullptr, " tgfuzz ", nullptr, P, 1, 4, y - 9, H, 152, -0.01, 0.2);
    panel_slider_sub(0x181, &sv::tgspace, nullptr, " tgspace", nullptr, P, 1, 4, y - 18, H, 152, 0.2, 3);
    panel_slider_sub(0x182, &sv::tg1offset, nullptr, " tg1off", nullptr, P, 1, 4, y - 27, H, 152, -0.5, 6);
    panel_label_sub("Tangle sense", P, 1, 4, y - 40, 50, H);
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&tangle_sense, " math| bio", nullptr, P, 1, 56, y - 44, 40, 12);

    // A subpanel mask with all bits set keeps these buttons visible on whichever Nexalon subpanel
    // is open, so the user can move between the three. They are registered here, so they exist
    // once the calculator page has been built.
    const uint32_t N = page_mask(PAGE_NEXALON), every = 0xFFFFFFFFu;
    panel_button_sub(nullptr, select_tangle_page, 3, "--> Nexalon-X", nullptr, c, c, N, every, 4, 40, 48, H);
    panel_button_sub(nullptr, select_tangle_page, 2, "--> Nexalon-R", nullptr, c, c, N, every, 56, 40, 48, H);
    panel_button_sub(nullptr, select_tangle_page, 1, "--> Nexalon-Dyna", nullptr, c, c, N, every, 108, 40, 48, H);
}
