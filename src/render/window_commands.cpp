// Moving, sizing, listing and stacking the windows: `resize`, `wlayout`,
// `winfo`, `wintest`, `vport`, `cursor`, `pixaspect`, `pop`, `push`, and
// the saved window-layout scripts.
#include <GL/glut.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "command/keyboard.h"
#include "command/resources.h"
#include "command/startup.h"
#include "extras/view_hooks.h"
#include "model/files.h"
#include "model/segment.h"
#include "render/camera.h"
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

void resize_window(int slot, const char *word, int w, int h, int x, int y, int spare, int count)
{
    if (!graphics_enabled)
        return;
    if (video_capturing) {
        complain("!resizing not allowed whilst capturing video");
        return;
    }
    if (root_mode)
        return;
    if (slot == -1) {
        slot = 0;
        int named = -1;
        if (match_prefix(word, "cpanel") || match_prefix(word, "panel"))
            named = PANEL_SLOT;
        else if (match_prefix(word, "command"))
            named = COMMAND_SLOT;
        else if (match_prefix(word, "view"))
            named = VIEW_SLOT;
        if (named >= 0) {
            slot = named;
            w = h, h = x, x = y, y = spare;
            --count;
            word = "nop";
        }
    }
    if (slot < 0 || slot >= WINDOW_SLOT_COUNT || !set_slot_window_current(slot))
        return;
    int cw = glutGet(GLUT_WINDOW_WIDTH), ch = glutGet(GLUT_WINDOW_HEIGHT);
    int cx = glutGet(GLUT_WINDOW_X), cy = glutGet(GLUT_WINDOW_Y);
    if (match_prefix(word, "fullscreen")) {
        enter_fullscreen(false);
        return;
    }
    if (match_prefix(word, "square")) {
        w = h = cw < ch ? cw : ch;
        x = cx, y = cy;
        count = 4;
    } else {
        if (count == 1)
            h = w;
        if (count == 3)
            y = x;
        if (count < 3)
            x = cx, y = cy;
        if (w <= 0)
            w = cw;
        if (h <= 0)
            h = ch;
    }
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

void place_window_scaled(int slot, int w, int h, int x, int y)
{
    if (slot < 0 || slot >= WINDOW_SLOT_COUNT || !window_slots[slot].open)
        return;
    double fx = (double)logical_screen_size.width / REFERENCE_SCREEN_WIDTH;
    double fy = (double)logical_screen_size.height / REFERENCE_SCREEN_HEIGHT;
    resize_window(slot, "nop", round_to_int(w * fx), round_to_int(h * fy), round_to_int(x * fx),
                  round_to_int(y * fy), 0, 4);
}

void leave_fullscreen()
{
    fullscreen_active = 0;
    for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i)
        if (set_slot_window_current(i))
            glutPostRedisplay();
    resize_window(VIEW_SLOT, "nop", saved_view_geometry[0], saved_view_geometry[1], saved_view_geometry[2],
                  saved_view_geometry[3], 0, 4);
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

void save_window_layout(int to_prefs, const char *file, int count)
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
        snprintf(name, sizeof name - 8, "%s", count < 1 || !file ? "QVwinfo" : file);
        add_suffix(".qvs", name);
    }
    FILE *f = nullptr;
    if (!open_file_searched(name, "w", &f))
        return;
    for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i) {
        const WindowSlot &s = window_slots[i];
        if (s.open)
            fprintf(f, "resize %s %d %d %d %d\n", s.name, s.width, s.height, s.x, s.y);
    }
    fclose(f);
    if (to_prefs)
        print_message("Window layout saved!\nQuorvane will use this window layout upon next run.\n");
    else
        print_message_s("Window layout saved to file `%s'.\n", name);
}

void cursor_command(int mode, int count)
{
    if (!graphics_enabled)
        return;
    bool view = set_slot_window_current(VIEW_SLOT);
    if (count <= 0)
        mode = cursor_mode;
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
    if (has_colon(w1) || (args.nargs >= 2 && has_colon(w2))) {
        int width, height;
        bool first = has_colon(w1);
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
        resize_window(-1, "", width, height, 0, 0, 0, 2);
        return 1;
    }
    resize_window(-1, w1, args.ints[0], args.ints[1], args.ints[2], args.ints[3], args.ints[4], args.nargs);
    return 1;
}

void wlayout_command(const char *word)
{
    if (!graphics_enabled)
        return;
    struct Placement {
        int w, h, x, y;
    };
    struct Layout {
        const char *name;
        Placement command, panel, view;
    };
    static const Layout layouts[] = {
        {"right", {290, 388, 990, 614}, {290, 566, 990, 23}, {979, 979, 4, 23}},
        {"standard", {1271, 126, 4, 877}, {428, 825, 843, 23}, {826, 826, 4, 23}},
        {"left", {290, 388, 4, 614}, {290, 566, 4, 23}, {979, 979, 298, 23}},
        {"compact", {701, 270, 397, 201}, {171, 333, 914, 87}, {384, 384, 5, 87}},
    };
    for (int i = 0; i < 3; ++i)
        if (match_prefix(word, layouts[i].name)) {
            const Layout &l = layouts[i];
            place_window_scaled(COMMAND_SLOT, l.command.w, l.command.h, l.command.x, l.command.y);
            place_window_scaled(PANEL_SLOT, l.panel.w, l.panel.h, l.panel.x, l.panel.y);
            place_window_scaled(VIEW_SLOT, l.view.w, l.view.h, l.view.x, l.view.y);
            return;
        }
    if (match_prefix(word, "fullscreen")) {
        if (!fullscreen_notice_shown) {
            fullscreen_notice_shown = 1;
            print_message("\n\n\n **** Press the `End' key to return from fullscreen mode. ****\n\n");
            busy_wait(FULLSCREEN_NOTICE_WAIT);
        }
        execute_command_text("pop");
        execute_command_text("fullscreen");
    } else if (match_prefix(word, "compact")) {
        const Layout &l = layouts[3];
        place_window_scaled(COMMAND_SLOT, l.command.w, l.command.h, l.command.x, l.command.y);
        place_window_scaled(PANEL_SLOT, l.panel.w, l.panel.h, l.panel.x, l.panel.y);
        place_window_scaled(VIEW_SLOT, l.view.w, l.view.h, l.view.x, l.view.y);
    } else if (match_prefix(word, "sstereo"))
        execute_command_text("<sstereo_winfo.qvs");
    else if (match_prefix(word, "multiscreen"))
        complain("!Not implemented yet.");
    else
        complain("!Unknown option, choose from: standard right left fullscreen compact");
}

int wlayout_action(CommandArgs &args)
{
    wlayout_command(args.words[1]);
    return 1;
}

void winfo_command(const char *word1, const char *word2, int count)
{
    if (!graphics_enabled)
        return;
    for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i)
        if (window_slots[i].open)
            refresh_slot_geometry(i);
    view_window_make_current();
    if (strcmp(word1, "screen") == 0) {
        char text[64];
        snprintf(text, sizeof text, "%d %d\n", screen_width(0), screen_height(0));
        FILE *f = nullptr;
        if (count == 2 && open_file_searched(word2, "w", &f)) {
            fputs(text, f);
            fclose(f);
        }
        print_message(text);
        return;
    }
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
    if (count > 0)
        save_window_layout(0, word1, count);
}

int winfo_action(CommandArgs &args)
{
    winfo_command(args.words[1], args.words[2], args.nargs);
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

void vport_command(int redisplay, const char *word, int a, int b, int c, int d, int count)
{
    if (!graphics_enabled)
        return;
    bool gl = set_slot_window_current(VIEW_SLOT);
    mark_projection_stale();
    int W = gl ? glutGet(GLUT_WINDOW_WIDTH) : window_slots[VIEW_SLOT].width;
    int H = gl ? glutGet(GLUT_WINDOW_HEIGHT) : window_slots[VIEW_SLOT].height;
    int w, h, x, y;
    bool scissor = false;
    if (match_prefix(word, "reset")) {
        viewport_mapping = {1, 0};
        w = W, h = H, x = 0, y = 0;
    } else if (match_prefix(word, "map")) {
        viewport_mapping = {b, c};
        snprintf(message_buffer, sizeof message_buffer, "Viewport mapping set to %d N + %d.\n", b, c);
        print_message(message_buffer);
        return;
    } else if (match_prefix(word, "tile") || match_prefix(word, "stile")) {
        scissor = word[0] == 's';
        int n = b * viewport_mapping.factor + viewport_mapping.offset;
        int tiles = count >= 3 ? c : 4;
        if (tiles == 0)
            tiles = viewport_tile_count;
        // More tiles than pixels across would leave tiles of no size.
        if (tiles <= 0 || tiles > VPORT_TILES_LIMIT) {
            complain("!Bad value for number of tiles.");
            return;
        }
        viewport_tile_count = tiles;
        int k = (int)(llabs((long long)n) % ((long long)tiles * tiles));
        w = W / tiles;
        h = H / tiles;
        x = (k % tiles) * w;
        y = (k / tiles) * h;
    } else {
        if (count != 4) {
            complain("!Needs more parameters.");
            return;
        }
        w = a, h = b, x = c, y = d;
    }
    if (w <= 0)
        w = W - x;
    if (h <= 0)
        h = H - y;
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    }
    set_view_viewport(x, y, w, h);
    if (redisplay)
        post_redisplay();
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "Setting view window viewport to size (%d, %d) at (%d, %d).\n",
                 w, h, x, y);
        print_message(message_buffer);
    }
}

int vport_action(CommandArgs &args)
{
    vport_command(1, args.words[1], args.ints[0], args.ints[1], args.ints[2], args.ints[3], args.nargs);
    return 1;
}

int cursor_action(CommandArgs &args)
{
    cursor_command(args.ints[0], args.nargs);
    return 1;
}

void pixaspect_command(int count, double x, double y)
{
    if (!graphics_enabled)
        return;
    if (count == 0) {
        snprintf(message_buffer, sizeof message_buffer, "Current pixel aspect ratio is %f = %f / %f, (x / y).\n",
                 pixel_aspect.x / pixel_aspect.y, pixel_aspect.x, pixel_aspect.y);
        print_message(message_buffer);
        return;
    }
    if (count == 1)
        y = 1.0;
    if (x <= 0 || y <= 0) {
        complain("!one or more absurd values given");
        return;
    }
    pixel_aspect = {x, y};
    view_window_make_current();
    view_reshape_callback(0, 0);
}

int pixaspect_action(CommandArgs &args)
{
    pixaspect_command(args.nargs, args.reals[0], args.reals[1]);
    return 1;
}

void pop_command(int raise, int slot, int count)
{
    if (!graphics_enabled)
        return;
    if (count >= 1) {
        if (set_slot_window_current(slot)) {
            if (raise)
                glutPopWindow();
            else
                glutPushWindow();
        }
    } else
        for (int i = WINDOW_SLOT_COUNT - 1; i >= 0; --i)
            if (set_slot_window_current(i)) {
                if (raise)
                    glutPopWindow();
                else
                    glutPushWindow();
            }
    view_window_make_current();
}

int pop_action(CommandArgs &args)
{
    pop_command(1, args.ints[0], args.nargs);
    return 1;
}

int push_action(CommandArgs &args)
{
    pop_command(0, args.ints[0], args.nargs);
    return 1;
}
