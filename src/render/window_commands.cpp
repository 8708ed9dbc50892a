// Moving, sizing, listing and stacking the windows: `resize`, `wlayout`,
// `winfo`, `wintest`, `vport`, `cursor`, `pixaspect`, `pop`, `push`, and
// the saved window-layout scripts.
#include <GL/glut.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "common/common.h"
#include "extras/extras.h"
#include "model/files.h"
#include "model/segment.h"
#include "render/camera.h"
#include "render/upcalls.h"
#include "render/windows.h"

// Layout presets are given on this reference screen and scaled to the
// logical screen.
static const int REFERENCE_SCREEN_WIDTH = 1280;
static const int REFERENCE_SCREEN_HEIGHT = 1024;
static const int ASPECT_TERM_LIMIT = 20;
static const int ASPECT_SIDE_MIN = 20;
static const int ASPECT_SIDE_LIMIT = 2000;
static const double FULLSCREEN_NOTICE_WAIT = 1.02;
static const int VPORT_TILES_LIMIT = 4096;

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

// With graphics, outside video capture and root mode: the slot's window
// current and its present width, height, x and y read; false when the
// slot has no window.
static bool resize_prepare(int slot, int *cw, int *ch, int *cx, int *cy)
{
    if (!graphics_enabled)
        return false;
    if (video_capturing) {
        complain("!resizing not allowed whilst capturing video");
        return false;
    }
    if (root_mode)
        return false;
    if (slot < 0 || slot >= WINDOW_SLOT_COUNT || !set_slot_window_current(slot))
        return false;
    *cw = glutGet(GLUT_WINDOW_WIDTH), *ch = glutGet(GLUT_WINDOW_HEIGHT);
    *cx = glutGet(GLUT_WINDOW_X), *cy = glutGet(GLUT_WINDOW_Y);
    return true;
}

// Moves and sizes the slot's window from its present geometry (cw, ch,
// cx, cy) to (w, h, x, y), then makes the view window current.
static void move_and_size(int slot, int w, int h, int x, int y, int cw, int ch, int cx, int cy)
{
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "resizing %s to size (%d, %d) at origin (%d, %d)\n",
                 window_slots[slot].name, w, h, x, y);
        print_message(message_buffer);
        set_slot_window_current(slot);
    }
    if (x != cx || y != cy || sv::Debug > 0) {
        glutPostRedisplay();
        glutPositionWindow(x, y);
    }
    if (w != cw || h != ch || sv::Debug > 0) {
        glutPostRedisplay();
        glutReshapeWindow(w, h);
    }
    view_window_make_current();
}

void resize_window(int slot, int width, int height, int x, int y, bool keep_origin)
{
    int cw, ch, cx, cy;
    if (!resize_prepare(slot, &cw, &ch, &cx, &cy))
        return;
    if (keep_origin)
        x = cx, y = cy;
    if (width <= 0)
        width = cw;
    if (height <= 0)
        height = ch;
    move_and_size(slot, width, height, x, y, cw, ch, cx, cy);
}

void resize_window_square(int slot)
{
    int cw, ch, cx, cy;
    if (!resize_prepare(slot, &cw, &ch, &cx, &cy))
        return;
    int side = cw < ch ? cw : ch;
    move_and_size(slot, side, side, cx, cy, cw, ch, cx, cy);
}

void resize_window_fullscreen(int slot)
{
    int cw, ch, cx, cy;
    if (resize_prepare(slot, &cw, &ch, &cx, &cy))
        render_upcalls.enter_fullscreen(false);
}

void place_window_scaled(int slot, int w, int h, int x, int y)
{
    if (slot < 0 || slot >= WINDOW_SLOT_COUNT || !window_slots[slot].open)
        return;
    double fx = (double)logical_screen_size.width / REFERENCE_SCREEN_WIDTH;
    double fy = (double)logical_screen_size.height / REFERENCE_SCREEN_HEIGHT;
    int width = round_to_int(w * fx), height = round_to_int(h * fy);
    int left = round_to_int(x * fx), top = round_to_int(y * fy);
    // A window that reaches the reference screen's edge ends at the
    // screen's edge: rounding the size and the origin up together would
    // put its last pixel off the screen.
    if (left + width > logical_screen_size.width && left < logical_screen_size.width)
        width = logical_screen_size.width - left;
    if (top + height > logical_screen_size.height && top < logical_screen_size.height)
        height = logical_screen_size.height - top;
    // On a low screen the Command Window still shows three lines.
    if (slot == COMMAND_SLOT && height < COMMAND_WINDOW_MIN_HEIGHT)
        height = COMMAND_WINDOW_MIN_HEIGHT;
    resize_window(slot, width, height, left, top, false);
}

uint8_t fullscreen_active = 0;
int saved_view_geometry[4] = {827, 827, 5, 5};

void leave_fullscreen()
{
    fullscreen_active = 0;
    for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i)
        if (set_slot_window_current(i))
            glutPostRedisplay();
    resize_window(VIEW_SLOT, saved_view_geometry[0], saved_view_geometry[1], saved_view_geometry[2],
                  saved_view_geometry[3], false);
}

int fit_aspect_ratio(int *a, int *b, int p, int q)
{
    if (p < 1 || q < 1 || *b < ASPECT_SIDE_MIN) {
        complain("!one or more absurd values given");
        return 0;
    }
    int g = gcd(p, q);
    p /= g, q /= g;
    if (p > ASPECT_TERM_LIMIT || q > ASPECT_TERM_LIMIT) {
        complain_dd("!uncomfortable with an aspect ratio of %d:%d", p, q);
        return 0;
    }
    for (;;) {
        *a = *b * p / q;
        if (*a > ASPECT_SIDE_LIMIT || *b > ASPECT_SIDE_LIMIT) {
            complain("!unacceptable values, ignoring...");
            return 0;
        }
        if (*a * q == *b * p)
            return 1;
        ++*b;
    }
}

void save_window_layout(int to_prefs, const char *file)
{
    if (!graphics_enabled)
        return;
    char name[WORD_SLOT + 600];
    if (to_prefs) {
        if (!preferences_folder) {
            complain("!Can't find preferences folder.");
            return;
        }
        snprintf(name, sizeof name, "%s/%s_%s_%dx%d.qvs", preferences_folder, "winlayout", build_tag,
                 screen_width(0), screen_height(0));
    } else {
        snprintf(name, sizeof name - 8, "%s", file ? file : "QVwinfo");
        add_suffix(".qvs", name);
    }
    // The layout in the preferences folder has a fixed name: a link planted
    // there is refused.
    OutputFile out;
    if (!open_output_searched(name, "w", out, to_prefs ? OUTPUT_FIXED_NAME : OUTPUT_FOLLOW_LINKS))
        return;
    for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i) {
        const WindowSlot &s = window_slots[i];
        if (s.open)
            fprintf(out.stream, "resize %s %d %d %d %d\n", s.name, s.width, s.height, s.x, s.y);
    }
    if (!output_close_checked(out, name))
        return;
    if (to_prefs)
        print_message("Window layout saved!\nQuorvane will use this window layout upon next run.\n");
    else
        print_message_s("Window layout saved to file `%s'.\n", name);
}

void set_cursor_mode(int mode)
{
    if (!graphics_enabled)
        return;
    bool view = set_slot_window_current(VIEW_SLOT);
    cursor_mode = mode;
    if (vjmode) {
        if (view)
            glutSetCursor(GLUT_CURSOR_NONE);
        return;
    }
    if (mode == 0) {
        if (view)
            glutSetCursor(normal_cursor);
        trackball_cursor = GLUT_CURSOR_LEFT_RIGHT;
    } else if (mode == 1) {
        if (view)
            glutSetCursor(GLUT_CURSOR_NONE);
        trackball_cursor = GLUT_CURSOR_LEFT_RIGHT;
    } else if (mode == 2) {
        if (view)
            glutSetCursor(GLUT_CURSOR_NONE);
        trackball_cursor = GLUT_CURSOR_NONE;
        if (shm_enabled) {
            normal_cursor = GLUT_CURSOR_TEXT;
            for (int slot : {PANEL_SLOT, COMMAND_SLOT})
                if (set_slot_window_current(slot))
                    glutSetCursor(GLUT_CURSOR_TEXT);
            view_window_make_current();
        }
    }
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

int resize_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    const char *w1 = args.words[1], *w2 = args.words[2];
    int p, q;
    if (strchr(w1, ':') || (args.nargs >= 2 && strchr(w2, ':'))) {
        int width, height;
        bool first = strchr(w1, ':') != nullptr;
        if (sscanf(first ? w1 : w2, "%d:%d", &p, &q) != 2) {
            complain("!one or more absurd values given");
            return 1;
        }
        if (first) {
            width = args.ints[0];
            if (args.nargs >= 2)
                height = args.ints[1];
            else {
                refresh_slot_geometry(VIEW_SLOT);
                view_window_make_current();
                height = window_slots[VIEW_SLOT].height;
            }
            if (!fit_aspect_ratio(&width, &height, p, q))
                return 1;
        } else {
            width = args.ints[0];
            height = 0;
            if (!fit_aspect_ratio(&height, &width, q, p))
                return 1;
        }
        if (sv::verbose) {
            int g = gcd(width, height);
            snprintf(message_buffer, sizeof message_buffer, "resize view window to %dx%d (%d:%d aspect ratio)\n",
                     width, height, width / g, height / g);
            print_message(message_buffer);
        }
        resize_window(VIEW_SLOT, width, height, 0, 0, true);
        return 1;
    }
    // resize [WINDOW] W [H [X [Y]]]: a window named by its first letters,
    // else the view window.  One number is a square of that side, three
    // take y = x, fewer than three keep the origin.
    int slot = match_prefix(w1, "cpanel") || match_prefix(w1, "panel") ? PANEL_SLOT
               : match_prefix(w1, "command")                          ? COMMAND_SLOT
               : match_prefix(w1, "view")                             ? VIEW_SLOT
                                                                      : -1;
    // A loaded file's line leaves the Command Window and the control panel
    // where and as large as the user has them: shrunk or moved off the
    // screen, they would hide the user's later output and controls.
    if (slot == COMMAND_SLOT && confinement_refuses(REACH_WINDOWS, "resize command"))
        return 1;
    if (slot == PANEL_SLOT && confinement_refuses(REACH_WINDOWS, "resize cpanel"))
        return 1;
    int count = args.nargs;
    const int32_t *n = args.ints;
    if (slot >= 0) {
        // The numbers follow the name.
        ++n;
        --count;
    } else {
        slot = VIEW_SLOT;
        if (match_prefix(w1, "fullscreen")) {
            resize_window_fullscreen(slot);
            return 1;
        }
        if (match_prefix(w1, "square")) {
            resize_window_square(slot);
            return 1;
        }
    }
    int w = n[0], h = count == 1 ? n[0] : n[1], x = n[2], y = count == 3 ? n[2] : n[3];
    resize_window(slot, w, h, x, y, count < 3);
    return 1;
}

// A preset layout: each window's width, height, x and y on the 1280 x 1024
// reference screen, scaled to the screen by place_window_scaled.
struct LayoutPlacement {
    int w, h, x, y;
};
struct PresetLayout {
    LayoutPlacement command, panel, view;
};

// By WindowLayout; the full-screen row is not used.  On the reference
// screen the side-by-side stereo layout has a view twice as wide as high
// across the top (one half per eye) with the Command Window and the
// control panel below it, and the movie layout a 640 x 480 view at the top
// left, the Command Window below it and the control panel to its right.
static const PresetLayout preset_layouts[] = {
    {{290, 388, 990, 614}, {290, 566, 990, 23}, {979, 979, 4, 23}},
    {{1271, 126, 4, 877}, {428, 825, 843, 23}, {826, 826, 4, 23}},
    {{290, 388, 4, 614}, {290, 566, 4, 23}, {979, 979, 298, 23}},
    {{701, 270, 397, 201}, {171, 333, 914, 87}, {384, 384, 5, 87}},
    {},
    {{900, 300, 4, 690}, {155, 300, 920, 690}, {1272, 636, 4, 23}},
    {{640, 330, 4, 540}, {344, 663, 660, 23}, {640, 480, 4, 23}},
};

static void place_preset_layout(const PresetLayout &l)
{
    place_window_scaled(COMMAND_SLOT, l.command.w, l.command.h, l.command.x, l.command.y);
    place_window_scaled(PANEL_SLOT, l.panel.w, l.panel.h, l.panel.x, l.panel.y);
    place_window_scaled(VIEW_SLOT, l.view.w, l.view.h, l.view.x, l.view.y);
}

void wlayout_apply(WindowLayout layout)
{
    if (!graphics_enabled)
        return;
    switch (layout) {
    case LAYOUT_RIGHT:
    case LAYOUT_STANDARD:
    case LAYOUT_LEFT:
    case LAYOUT_COMPACT:
    case LAYOUT_MOVIE: place_preset_layout(preset_layouts[layout]); break;
    case LAYOUT_FULLSCREEN:
        if (!fullscreen_notice_shown) {
            fullscreen_notice_shown = 1;
            print_message("\n\n\n **** Press the `End' key to return from fullscreen mode. ****\n\n");
            busy_wait(FULLSCREEN_NOTICE_WAIT);
        }
        execute_command_text("pop");
        execute_command_text("fullscreen");
        break;
    case LAYOUT_SSTEREO:
        // The script says whether side-by-side drawing is on.
        place_preset_layout(preset_layouts[layout]);
        execute_command_text("<sstereo_winfo.qvs");
        break;
    }
}

// The words in the order right, standard, left, fullscreen, compact,
// sstereo, multiscreen, then movie (the "mv" entry of the window-layout
// menu), so that "m" still means multiscreen.
int wlayout_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    const char *word = args.words[1];
    static const struct {
        const char *name;
        WindowLayout layout;
    } names[] = {{"right", LAYOUT_RIGHT},           {"standard", LAYOUT_STANDARD}, {"left", LAYOUT_LEFT},
                 {"fullscreen", LAYOUT_FULLSCREEN}, {"compact", LAYOUT_COMPACT},   {"sstereo", LAYOUT_SSTEREO}};
    for (const auto &n : names)
        if (match_prefix(word, n.name)) {
            // The layouts that place the Command Window and the panel; the
            // lines of the stereo layout's script are refused one by one.
            if (n.layout != LAYOUT_FULLSCREEN && n.layout != LAYOUT_SSTEREO &&
                confinement_refuses(REACH_WINDOWS, "wlayout"))
                return 1;
            wlayout_apply(n.layout);
            return 1;
        }
    if (match_prefix(word, "multiscreen"))
        complain("!Not implemented yet.");
    else if (match_prefix(word, "movie"))
        wlayout_apply(LAYOUT_MOVIE);
    else
        complain("!Unknown option, choose from: standard right left fullscreen compact");
    return 1;
}

// Every open slot's geometry read from GLUT, the view window current.
static bool winfo_ready()
{
    if (!graphics_enabled)
        return false;
    for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i)
        if (window_slots[i].open)
            refresh_slot_geometry(i);
    view_window_make_current();
    return true;
}

void winfo_screen(const char *file)
{
    if (!winfo_ready())
        return;
    char text[64];
    snprintf(text, sizeof text, "%d %d\n", screen_width(0), screen_height(0));
    OutputFile out;
    if (file && open_output_searched(file, "w", out)) {
        fputs(text, out.stream);
        output_close_checked(out, file);
    }
    print_message(text);
}

void winfo_list(const char *layout_file)
{
    if (!winfo_ready())
        return;
    snprintf(message_buffer, sizeof message_buffer, "Screen size = (%d, %d).\n", screen_width(0), screen_height(0));
    print_message(message_buffer);
    for (int i = 0; i < WINDOW_SLOT_COUNT; ++i) {
        const WindowSlot &s = window_slots[i];
        if (!s.open)
            continue;
        snprintf(message_buffer, sizeof message_buffer,
                 "%s:  ID = %d, size = (%d, %d), orig = (%d, %d), min = (%.2f, %.2f), max = (%.2f, %.2f).\n", s.name,
                 s.id, s.width, s.height, s.x, s.y, s.min_x, s.min_y, s.max_x, s.max_y);
        print_message(message_buffer);
    }
    if (layout_file)
        save_window_layout(0, layout_file);
}

// winfo [FILE]; winfo screen [FILE] (the word exactly).
int winfo_action(CommandArgs &args)
{
    if (strcmp(args.words[1], "screen") == 0)
        winfo_screen(args.nargs == 2 ? args.words[2] : nullptr);
    else
        winfo_list(args.nargs > 0 ? args.words[1] : nullptr);
    return 1;
}

void wintest_command()
{
    if (!graphics_enabled)
        return;
    for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i) {
        if (!window_slots[i].open)
            continue;
        refresh_slot_geometry(i);
        const WindowSlot &s = window_slots[i];
        snprintf(message_buffer, sizeof message_buffer, "Resizing window %d (%s) to (%d, %d) at (%d, %d).\n", i,
                 s.name, s.width, s.height, s.x, s.y);
        print_message(message_buffer);
        if (set_slot_window_current(i)) {
            glutPositionWindow(s.x, s.y);
            glutReshapeWindow(s.width, s.height);
        }
    }
}

int wintest_action(CommandArgs &)
{
    wintest_command();
    return 1;
}

// With graphics: the view window current, the projection cache stale,
// and the window's width and height.
static bool vport_ready(int *W, int *H)
{
    if (!graphics_enabled)
        return false;
    bool gl = set_slot_window_current(VIEW_SLOT);
    mark_projection_stale();
    *W = gl ? glutGet(GLUT_WINDOW_WIDTH) : window_slots[VIEW_SLOT].width;
    *H = gl ? glutGet(GLUT_WINDOW_HEIGHT) : window_slots[VIEW_SLOT].height;
    return true;
}

// Sets the viewport (and with scissor the scissor box) and redisplays; a
// width or height of 0 or less reaches the window's edge.
static void vport_apply(int W, int H, int w, int h, int x, int y, bool scissor)
{
    if (w <= 0)
        w = W - x;
    if (h <= 0)
        h = H - y;
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
    set_view_viewport(x, y, w, h);
    post_redisplay();
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "Setting view window viewport to size (%d, %d) at (%d, %d).\n",
                 w, h, x, y);
        print_message(message_buffer);
    }
}

void vport_reset()
{
    int W, H;
    if (!vport_ready(&W, &H))
        return;
    viewport_mapping = {1, 0};
    vport_apply(W, H, W, H, 0, 0, false);
}

void vport_set_mapping(int factor, int offset)
{
    int W, H;
    if (!vport_ready(&W, &H))
        return;
    viewport_mapping = {factor, offset};
    snprintf(message_buffer, sizeof message_buffer, "Viewport mapping set to %d N + %d.\n", factor, offset);
    print_message(message_buffer);
}

void vport_tile(int index, int tiles, bool scissor)
{
    int W, H;
    if (!vport_ready(&W, &H))
        return;
    int n = index * viewport_mapping.factor + viewport_mapping.offset;
    if (tiles == 0)
        tiles = viewport_tile_count;
    // More tiles than pixels across would leave tiles of no size.
    if (tiles <= 0 || tiles > VPORT_TILES_LIMIT) {
        complain("!Bad value for number of tiles.");
        return;
    }
    viewport_tile_count = tiles;
    int k = (int)(llabs((long long)n) % ((long long)tiles * tiles));
    int w = W / tiles, h = H / tiles;
    vport_apply(W, H, w, h, (k % tiles) * w, (k / tiles) * h, scissor);
}

void vport_set(int width, int height, int x, int y)
{
    int W, H;
    if (!vport_ready(&W, &H))
        return;
    vport_apply(W, H, width, height, x, y, false);
}

// vport W H X Y; vport reset; vport map N M; vport tile I [T]; vport
// stile I [T] (four tiles when T is not given).
int vport_action(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    const char *word = args.words[1];
    const int32_t *n = args.ints;
    if (match_prefix(word, "reset"))
        vport_reset();
    else if (match_prefix(word, "map"))
        vport_set_mapping(n[1], n[2]);
    else if (match_prefix(word, "tile") || match_prefix(word, "stile"))
        vport_tile(n[1], args.nargs >= 3 ? n[2] : 4, word[0] == 's');
    else if (args.nargs != 4)
        complain("!Needs more parameters.");
    else
        vport_set(n[0], n[1], n[2], n[3]);
    return 1;
}

// Without a number the present mode is applied again.
int cursor_action(CommandArgs &args)
{
    set_cursor_mode(args.nargs > 0 ? args.ints[0] : cursor_mode);
    return 1;
}

void pixaspect_report()
{
    if (!graphics_enabled)
        return;
    snprintf(message_buffer, sizeof message_buffer, "Current pixel aspect ratio is %f = %f / %f, (x / y).\n",
             pixel_aspect.x / pixel_aspect.y, pixel_aspect.x, pixel_aspect.y);
    print_message(message_buffer);
}

void pixaspect_set(double x, double y)
{
    if (!graphics_enabled)
        return;
    if (x <= 0 || y <= 0) {
        complain("!one or more absurd values given");
        return;
    }
    pixel_aspect = {x, y};
    view_window_make_current();
    view_reshape_callback(0, 0);
}

// pixaspect [X [Y]]: y is 1 when only x is given.
int pixaspect_action(CommandArgs &args)
{
    if (args.nargs == 0)
        pixaspect_report();
    else
        pixaspect_set(args.reals[0], args.nargs == 1 ? 1.0 : args.reals[1]);
    return 1;
}

static void raise_or_lower(bool raise)
{
    if (raise)
        glutPopWindow();
    else
        glutPushWindow();
}

void pop_window(int slot, bool raise)
{
    if (!graphics_enabled)
        return;
    if (set_slot_window_current(slot))
        raise_or_lower(raise);
    view_window_make_current();
}

void pop_all_windows(bool raise)
{
    if (!graphics_enabled)
        return;
    for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i)
        if (set_slot_window_current(i))
            raise_or_lower(raise);
    view_window_make_current();
}

// pop [SLOT] and push [SLOT]: one window, or every window from slot 9
// down to slot 0.
static void pop_or_push(CommandArgs &args, bool raise)
{
    // Lowered behind the view, the Command Window or the panel is hidden.
    if (!raise && args.nargs >= 1 && (args.ints[0] == COMMAND_SLOT || args.ints[0] == PANEL_SLOT) &&
        confinement_refuses(REACH_WINDOWS, "push"))
        return;
    if (args.nargs >= 1)
        pop_window(args.ints[0], raise);
    else
        pop_all_windows(raise);
}

int pop_action(CommandArgs &args)
{
    pop_or_push(args, true);
    return 1;
}

int push_action(CommandArgs &args)
{
    pop_or_push(args, false);
    return 1;
}
