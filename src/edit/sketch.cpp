// Sketch mode (interaction mode 2): the `sketch` command, its mouse and key
// callbacks and the routines behind the Sketch page's buttons.  Where the
// beads go is sketch_placement.cpp.
//
// Mouse: a press lays a bead (left under, middle and right over, Shift
// inverts); Ctrl drags pan the view, Alt drags zoom, Shift+Ctrl drags move
// the link in x and y, Shift+Alt drags scale it in x and y.
#include <GL/freeglut.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "edit/edit.h"
#include "edit/upcalls.h"
#include "model/link.h"
#include "model/load.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/info.h"
#include "model/native_file.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// Runs the interactive drawing of a link. sketch_command saves the view settings it changes and
// enters the mode; finish_sketch closes or drops the unfinished component and puts the saved
// settings back. In between, mouse presses and held-button travel hand window points to
// sketch_new_bead, while the keys build command lines and run them. A press records the drag kind
// and the view in file statics, motion recomputes everything from that record, and release clears
// it. sketch_bead_count links the parts: zero means that the next bead starts a new component.
int sketching = 0;
int sketch_bead_count = 0;
int sketch_side = 1;
int sketch_bead_spacing = SKETCH_DEFAULT_SPACING;
int sketch_auto_split = 1;
int backdrop_shown = 0;
int backdrop_button_state = 0;
int sketch_view_reset = 0;
double flatten_factor = 0.5;

constexpr int SKETCH_MODE = 2;
constexpr uint32_t SKETCH_DRAWING_MODE = DRAW_CYLINDERS | DRAW_BEADS;        // 18
constexpr uint32_t FINISHED_DRAWING_MODE = DRAW_CYLINDERS | DRAW_BEADS_ALT;  // 34
// Mask applied to the special mode on entry: this bit alone survives while sketching, and
// finish_sketch restores the full value.
constexpr int SPECIALS_GRID = 4;
// Zoom raises 2 to (pixels / 300), so 300 pixels double the scale. The scale drag uses the same
// divisor with base 1.05, so there 300 pixels give only 5 percent.
constexpr double DRAG_PIXELS_PER_DOUBLING = 300.0;

// Held-button state of the drawing and of the four drags.
static int drawing_held = 0;
// Window point from which sketch_motion measures travel for the next bead of a held stroke.
static int sketch_draw_point[2];
// A modifier press sets exactly one of the first four; text_drag is set when the text layer takes
// the press. sketch_motion tests them in this order before it considers drawing.
static int pan_drag, zoom_drag, move_drag, scale_drag, text_drag;
// World point at z = 0 under the cursor at the press; pan, zoom and move are all computed relative
// to it.
static Vector press_world;
static double press_window[2];
static double press_trx, press_try, press_scale;
// Saved at entry and restored by finish_sketch.
static int saved_special_mode;
static int saved_panic;

static void redraw_view()
{
    if (edit_upcalls.redisplay_window)
        edit_upcalls.redisplay_window(0);
}

static void update_map()
{
    // Both the pointer to the flag and the flag itself are tested, since the hook may be unset or
    // the map closed.
    if (model_upcalls.map_open && *model_upcalls.map_open && model_upcalls.map_update)
        model_upcalls.map_update();
}

static void set_identity(double *m)
{
    // Indices 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix, hence the test on i % 5.
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0 : 0.0;
}

static void mark_projection_stale()
{
    if (edit_upcalls.projection_cache_state)
        *edit_upcalls.projection_cache_state = 1;
}

// The buttons' answer outside sketch mode.
static bool refuse_outside_sketch()
{
    // True tells the caller to return at once; the alert and the panel change have then already
    // been made.
    if (sketching)
        return false;
    show_alert("Not sketching, press `Draw' to sketch.", "OK", "OK");
    execute_command_text("panel set 0");
    return true;
}

void window_to_world_at_depth(int x, int y, Vector *point, double depth)
{
    Vector p, d;
    // The ray must not run parallel to the plane, since its z direction is the divisor below. With
    // p.z = 10, d.z = -1 and depth 0, t is 10.
    sketch_mouse_ray(x, y, &p, &d);
    double t = (depth - p.z) / d.z;
    *point = Vector{p.x + t * d.x, p.y + t * d.y, depth};
}

// ---------------------------------------------------------------------------
// Entering and leaving
// ---------------------------------------------------------------------------

void sketch_command()
{
    // An unset hook counts as mode 0, so sketching can still start.
    const int mode = edit_upcalls.interaction_mode ? *edit_upcalls.interaction_mode : 0;
    if (mode == SKETCH_MODE)
        return;
    if (mode != 0 || !graphics_enabled || (knot_drawing_mode & DRAW_FOURD)) {
        complain("!Can't sketch while in this mode.");
        return;
    }
    backdrop_shown = backdrop_button_state = 0;
    sketching = 1;
    save_undo_point();
    set_link_name(nullptr);
    model_upcalls.set_interaction_mode(SKETCH_MODE);
    // Must be tested before knot_drawing_mode is overwritten below: if cylinders were not being
    // drawn until now, they start out with the thin radius.
    if (!(knot_drawing_mode & DRAW_CYLINDERS))
        sv::cyl_rad = sv::cthin;
    if (edit_upcalls.parsave_command)
        edit_upcalls.parsave_command(0);
    if (edit_upcalls.special_mode) {
        saved_special_mode = *edit_upcalls.special_mode;
        *edit_upcalls.special_mode &= SPECIALS_GRID;
    }
    // The placement code looks for crossings in the xy projection, so the view has to look
    // straight down the z axis.
    set_identity(view_rotation);
    sketch_view_reset = 0;
    sv::trx = sv::try_ = 0;
    saved_panic = sv::panic;
    sv::panic = 0;
    knot_drawing_mode = SKETCH_DRAWING_MODE;
    if (edit_upcalls.redisplay_window)
        edit_upcalls.redisplay_window(1);
    redraw_view();
    // Lies far outside the window, so the first click passes the minimum distance test of
    // sketch_new_bead: even a click at (0, 0) is about 1445 pixels away.
    sketch_last_bead_point[0] = sketch_last_bead_point[1] = -1022;
    sketch_bead_count = 0;
}

int sketch_action(CommandArgs &)
{
    sketch_command();
    return 1;
}

void finish_sketch()
{
    if (!sketching)
        return;
    execute_command_text("unhide all");
    // Only a value below 1 is replaced; a splitting interval already set by the user stays.
    if (sketch_auto_split && sv::stusplit < 1)
        sv::stusplit = 11;
    // The component being sketched is the last one and its beads end the arrays, so lowering the
    // counts removes it. With 43 beads of which 3 are being sketched, 40 remain.
    if (sketch_bead_count >= 1 && sketch_bead_count <= 3) {
        --component_count;
        bead_count -= sketch_bead_count;
        sketch_bead_count = 0;
        refresh_link_counts();
        complain("!last component deleted due to lack of beads");
    } else if (sketch_bead_count >= 4)
        sketch_end_component(1);
    // Cleared only after sketch_end_component, which refuses to act outside sketch mode. If
    // closing was refused there, the component stays open and finishing goes on regardless.
    sketching = 0;
    model_upcalls.set_interaction_mode(0);
    check_sketch_tables("finish");
    if (backdrop_shown) {
        backdrop_shown = backdrop_button_state = 0;
        execute_command_text("clrfun 0");
        execute_command_text("dbuffer");
    }
    if (edit_upcalls.parsave_command)
        edit_upcalls.parsave_command(1);
    if (sketch_view_reset)
        set_identity(view_rotation);
    if (edit_upcalls.special_mode)
        *edit_upcalls.special_mode = saved_special_mode;
    sv::trx = sv::try_ = 0;
    knot_drawing_mode = FINISHED_DRAWING_MODE;
    redraw_view();
    update_map();
    print_message("\n\n");
    if (sv::clas) {
        centre_command(CENTRE_BOX, nullptr, nullptr);
        print_message("centering link...  Click on `undo' button if you don't want it centered\n");
    }
    // Tests the value after the possible change to 11 above, so the message reports what is now in
    // force.
    if (sv::stusplit < 1)
        print_message("auto-splitting disabled, change `stusplit' to a non-zero value if things get stuck during "
                      "relaxation\n");
    else
        print_message("auto-splitting enabled, change `stusplit' to 0 if you don't want auto-splitting\n");
    new_command();
    if (sv::auto_colour)
        spread_component_hues();
    else if (model_upcalls.auto_colour_components)
        model_upcalls.auto_colour_components(0);
    check_sketch_tables("End Game");
    sv::panic = saved_panic;
    // `sketching` is already 0 here, so if the page change leads back into finish_sketch, that
    // call returns immediately.
    execute_command_text("panel set Main");
}

// ---------------------------------------------------------------------------
// The Sketch page's buttons
// ---------------------------------------------------------------------------

void sketch_end_component(int closed)
{
    if (refuse_outside_sketch())
        return;
    // A component that has already been ended has count 0 and is refused here as well.
    if (sketch_bead_count < 2) {
        show_alert("Need at least 2 beads in component.", "OK", "OK");
        redraw_view();
        return;
    }
    const int c = component_count - 1;
    Component &k = component_table[c];
    k.closed = closed;
    // The ring already links the last bead to the first, so closing only sets the flag. The check
    // passes the last bead at its own position with the first bead as neighbour, which tests the
    // closing edge. Without the hook the component closes unchecked.
    if (closed && edit_upcalls.is_move_self_avoiding &&
        !edit_upcalls.is_move_self_avoiding(&bead_positions[k.last], k.last, bead_next[k.last], c)) {
        print_message("\n *** Can't close component without becoming unsafe!\n");
        print_message("     Try adding a few beads so there is no obstruction between end points.\n");
        // The count is kept on this path, so further clicks go on extending the same component.
        k.closed = 0;
        return;
    }
    sketch_bead_count = 0;
    redraw_view();
    update_map();
    check_sketch_tables("open closed");
}

void sketch_delete_all()
{
    if (refuse_outside_sketch())
        return;
    sketch_view_reset = 1;
    // Has to be zero once the components are gone, or the next bead would be linked to a component
    // that no longer exists.
    sketch_bead_count = 0;
    delete_all_components();
    redraw_view();
    update_map();
}

void sketch_toggle_backdrop()
{
    if (!sketching) {
        backdrop_shown = backdrop_button_state = 0;
        refuse_outside_sketch();
        return;
    }
    if (!backdrop_shown) {
        FILE *f = nullptr;
        // Opened only to learn whether the image is there; the handle is closed again and
        // `showpnm` is given the name.
        if (!open_file_quietly("qv-backdrop.pgm", "r", &f) || !f) {
            backdrop_shown = backdrop_button_state = 0;
            return;
        }
        fclose(f);
        backdrop_shown = 1;
        // The lines depend on their order. Hiding the image, here or in finish_sketch, goes back
        // with `clrfun 0` and `dbuffer`.
        for (const char *line : {"sbuffer", "clrfun 0", "disp", "disp", "clrfun 1", "showpnm qv-backdrop.pgm"})
            execute_command_text(line);
    } else {
        execute_command_text("clrfun 0");
        execute_command_text("dbuffer");
        backdrop_shown = 0;
    }
    redraw_view();
    backdrop_button_state = backdrop_shown;
}

void sketch_toggle_hidden()
{
    execute_command_text("hide toggle");
    redraw_view();
    update_map();
    print_message("\n\n *** click button again to toggle hidden components\n");
}

void init_sketch_settings()
{
    flatten_factor = 0.5;
    sketch_bead_spacing = SKETCH_DEFAULT_SPACING;
    sketch_auto_split = 1;
}

// ---------------------------------------------------------------------------
// Mouse and keys
// ---------------------------------------------------------------------------

void sketch_mouse(int button, int state, int x, int y)
{
    const int modifiers = edit_upcalls.get_modifiers ? edit_upcalls.get_modifiers() : 0;
    if (state == GLUT_DOWN) {
        const int shift = GLUT_ACTIVE_SHIFT, ctrl = GLUT_ACTIVE_CTRL, alt = GLUT_ACTIVE_ALT;
        // The comparison is exact, so other combinations, such as Ctrl+Alt, fall through and draw.
        if (modifiers == ctrl || modifiers == alt || modifiers == (shift | ctrl) || modifiers == (shift | alt)) {
            press_window[0] = x;
            press_window[1] = y;
            press_trx = sv::trx;
            press_try = sv::try_;
            press_scale = sv::scale;
            window_to_world_at_depth(x, y, &press_world, 0);
            // Move and scale recompute each position from this copy, so rounding does not build up
            // over the drag. bead_scratch must stay untouched until release.
            if (modifiers == (shift | ctrl) || modifiers == (shift | alt))
                for (int i = 0; i < bead_count; ++i)
                    bead_scratch[i] = bead_positions[i];
            pan_drag = modifiers == ctrl;
            zoom_drag = modifiers == alt;
            move_drag = modifiers == (shift | ctrl);
            scale_drag = modifiers == (shift | alt);
            return;
        }
    }
    // In side-by-side view a press in the right half is mapped onto the left one: with a half
    // width of 400, x = 650 becomes 250.
    const int half_width = edit_upcalls.side_by_side_width ? edit_upcalls.side_by_side_width() : 0;
    if (half_width > 0 && x > half_width)
        x -= half_width;
    if (edit_upcalls.txt_handle_click && edit_upcalls.txt_handle_click(button, state, x, y)) {
        if (state == GLUT_DOWN)
            text_drag = 1;
        return;
    }
    mark_projection_stale();
    if (state == GLUT_DOWN) {
        sketch_draw_point[0] = x;
        sketch_draw_point[1] = y;
        drawing_held = 1;
        if (button == GLUT_LEFT_BUTTON)
            sketch_side = 0;
        else if (button == GLUT_MIDDLE_BUTTON || button == GLUT_RIGHT_BUTTON)
            sketch_side = 1;
        if (modifiers == GLUT_ACTIVE_SHIFT)
            sketch_side = !sketch_side;
        execute_command_text(sketch_side == 1 ? "play 88" : "play 66");
        // The returned side may be flipped after a crossing; it serves the next bead of this
        // stroke, until a left, middle or right press chooses anew.
        sketch_side = sketch_new_bead(sketch_side, x, y);
        return;
    }
    drawing_held = 0;
    // Tested before the flags are cleared: these two drags change the translation or scale, so the
    // panel is refreshed.
    if ((pan_drag || zoom_drag) && edit_upcalls.panel_refresh)
        edit_upcalls.panel_refresh();
    pan_drag = zoom_drag = move_drag = scale_drag = text_drag = 0;
}

void sketch_motion(int x, int y)
{
    if (pan_drag) {
        Vector s;
        window_to_world_at_depth(x, y, &s, 0);
        // World travel times scale is added to the translation at the press: 3 units at scale 2
        // from a press_trx of 1 give 7.
        sv::trx = (s.x - press_world.x) * sv::scale + press_trx;
        sv::try_ = (s.y - press_world.y) * sv::scale + press_try;
        redraw_view();
    } else if (zoom_drag) {
        double f = std::pow(2.0, (x - press_window[0]) / DRAG_PIXELS_PER_DOUBLING);
        sv::scale = press_scale * f;
        // Keeps world x times scale plus translation constant, so the pressed point stays put. For
        // x = 4, going from scale 1 to 2 with press_trx 0 gives -4, and 4 * 2 - 4 is still 4. The
        // new scale must be set first.
        sv::trx = press_world.x * (press_scale - sv::scale) + press_trx;
        sv::try_ = press_world.y * (press_scale - sv::scale) + press_try;
        redraw_view();
    } else if (move_drag) {
        Vector s;
        window_to_world_at_depth(x, y, &s, 0);
        // Shifts every bead of the link, not just the current component; z is left alone, so
        // crossings keep their heights.
        for (int i = 0; i < bead_count; ++i) {
            bead_positions[i].x = bead_scratch[i].x + s.x - press_world.x;
            bead_positions[i].y = bead_scratch[i].y + s.y - press_world.y;
        }
        redraw_view();
    } else if (scale_drag) {
        // Scales about the origin, with z unchanged. Window y grows downwards, so the y difference
        // is reversed to make an upward drag enlarge.
        double fx = std::pow(1.05, (x - press_window[0]) / DRAG_PIXELS_PER_DOUBLING);
        double fy = std::pow(1.05, (press_window[1] - y) / DRAG_PIXELS_PER_DOUBLING);
        for (int i = 0; i < bead_count; ++i) {
            bead_positions[i].x = bead_scratch[i].x * fx;
            bead_positions[i].y = bead_scratch[i].y * fy;
        }
        redraw_view();
    } else if (text_drag) {
        if (edit_upcalls.txt_subwindow_motion)
            edit_upcalls.txt_subwindow_motion(x, y);
    } else if (drawing_held) {
        double dx = x - sketch_draw_point[0], dy = y - sketch_draw_point[1];
        // Straight distance from the last point, not path length: with a spacing of 80, going from
        // (100, 100) to (160, 160) is about 84.9 and lays a bead.
        if (std::sqrt(dx * dx + dy * dy) >= sketch_bead_spacing) {
            sketch_draw_point[0] = x;
            sketch_draw_point[1] = y;
            sketch_side = sketch_new_bead(sketch_side, x, y);
        }
    }
}

// Appends a bead at the last bead plus the increment (a first one at the
// origin when there are no beads).
static void sketch_step_bead(double dx, double dy, double dz)
{
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "incr by %.0f %.0f %.0f to ", dx, dy, dz);
    print_message(message_buffer);
    char line[160];
    if (bead_count == 0)
        execute_command_text("addbead 0 0 0");
    Vector p = bead_count > 0 ? bead_positions[bead_count - 1] : Vector{0, 0, 0};
    p.x += dx, p.y += dy, p.z += dz;
    // Seventeen significant digits carry a double through text unchanged, so the step starts from
    // the exact position of the last bead.
    snprintf(line, sizeof line, "addbead %.17g %.17g %.17g", p.x, p.y, p.z);
    execute_command_text(line);
    redraw_view();
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%.0f %.0f %.0f\n", p.x, p.y, p.z);
    print_message(message_buffer);
    undo_armed = 1;
    save_undo_point();
}

void sketch_special_key(int key, int, int)
{
    switch (key) {
    case GLUT_KEY_LEFT: sketch_step_bead(-1, 0, 0); break;
    case GLUT_KEY_UP: sketch_step_bead(0, 1, 0); break;
    case GLUT_KEY_RIGHT: sketch_step_bead(1, 0, 0); break;
    case GLUT_KEY_DOWN: sketch_step_bead(0, -1, 0); break;
    case GLUT_KEY_PAGE_UP: sketch_step_bead(0, 0, 1); break;
    case GLUT_KEY_PAGE_DOWN: sketch_step_bead(0, 0, -1); break;
    default: break;
    }
}

void sketch_keyboard(unsigned char key, int, int)
{
    switch (key) {
    case 'a': sketch_step_bead(0, 0, 1); break;
    case 'z': sketch_step_bead(0, 0, -1); break;
    case 'd':
        // Passes the number of the last bead but one: with beads 0 to 4 the command is `cut 3`.
        // With fewer than three beads the key only redraws.
        if (bead_count >= 3) {
            undo_armed = 1;
            save_undo_point();
            execute_command_d("cut %d", bead_count - 2);
        }
        redraw_view();
        break;
    case 'n':
        undo_armed = 1;
        // Saved before the deletion, so the undo point still holds the beads.
        save_undo_point();
        execute_command_text("delete all");
        redraw_view();
        break;
    case 'u':
        execute_command_text("undo");
        redraw_view();
        break;
    case 'q':
    case 'w': redraw_view(); break;
    default: {
        char text[40];
        snprintf(text, sizeof text, "!unknown option `%c'", key);
        complain(text);
    }
    }
}

// ---------------------------------------------------------------------------
// The consistency check
// ---------------------------------------------------------------------------

static bool sketch_tables_hold()
{
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        if (k.first > k.last)
            return false;
        // Applies to open components too: the index ring always joins last to first, and only the
        // `closed` flag tells the two kinds apart.
        if (k.last > k.first && (bead_next[k.last] != k.first || bead_prev[k.first] != k.last))
            return false;
        for (int b = k.first + 1; b < k.last; ++b)
            if (bead_prev[b] != b - 1 || bead_next[b] != b + 1)
                return false;
    }
    // Components must together span the bead arrays from 0 to bead_count - 1; a link with no
    // components skips this test.
    if (component_count > 0 &&
        (component_table[0].first != 0 || component_table[component_count - 1].last != bead_count - 1))
        return false;
    return true;
}

void check_sketch_tables(const char *label)
{
    // A failed check alerts and dumps the links and component ranges to standard output, but
    // repairs nothing and lets the caller carry on.
    if (!sv::Debug)
        return;
    print_message_s("Sketching, checking stuff (%s) ", label);
    if (sketch_tables_hold()) {
        print_message("ok.\n");
        return;
    }
    char text[200];
    snprintf(text, sizeof text, "Failing sketching check at %s.\n", label);
    show_alert(text, "OK", label);
    print_message(text);
    printf("\n%s", label);
    printf("number of beads = %d.\n", bead_count);
    for (int b = 0; b < bead_count; ++b)
        printf("%d <-- %d --> %d\n", bead_prev[b], b, bead_next[b]);
    printf("number of components = %d.\n", component_count);
    for (int c = 0; c < component_count; ++c)
        printf("component %d:  first %d, last %d\n", c, component_table[c].first, component_table[c].last);
}
