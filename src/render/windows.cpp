// The window table, opening the view window, the Command Window and the
// root window, their reshape callbacks, redraw requests and the GLUT main
// loops.
#include "render/windows.h"

#include <GL/glut.h>
#include <GL/freeglut_ext.h>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "common/common.h"
#include "extras/extras.h"
#include "panel/panel.h"
#include "render/camera.h"
#include "render/command_window.h"
#include "render/render.h"
#include "render/upcalls.h"
#include "render/view_display.h"

// Static storage starts every slot at zero, so until init_window_slots runs the ids are 0 and not
// NO_WINDOW_ID. The `open` field is what set_slot_window_current tests, and it is 0 in both
// states.
WindowSlot window_slots[WINDOW_SLOT_COUNT];
LogicalScreenSize logical_screen_size = {0, 0, 0, 0};
int view_window_size = 0;
int panel_initial_x = 108;
int command_initial_y = 108;
double window_aspect = 1.0;
PixelAspect pixel_aspect = {1.0, 1.0};
ViewportMapping viewport_mapping = {1, 0};
int viewport_tile_count = 0;
int cursor_mode = 100;
int normal_cursor = GLUT_CURSOR_INHERIT;
int trackball_cursor = GLUT_CURSOR_LEFT_RIGHT;
int fullscreen_notice_shown = 0;
int glut_started = 0;
void (*current_idle_function)() = nullptr;

// The control panel's height-to-width ratio, which sets the view side in
// the root window.
static const double PANEL_HEIGHT_RATIO = 1.9277389277389276;
// The separate view window's side is (H - 1) * 827 / 1024 in whole pixels, capped at 827. A height
// of 768 gives 619; from 1025 upwards the cap holds.
static const int VIEW_SIZE_LIMIT = 827;
static const int PANEL_OFFSET_X = 108;
static const int COMMAND_OFFSET_Y = 175;
static const int COMMAND_WINDOW_HEIGHT = 126;
// Three text lines of the Command Window: its text starts 9 pixels up and
// its lines are 18 pixels apart.
const int COMMAND_WINDOW_MIN_HEIGHT = 9 + 3 * 18;
// Room left above each window for a window manager's title bar (what the
// `standard` layout leaves between the view and the Command Window).
static const int TITLE_BAR_ALLOWANCE = 28;
static const int SEPARATE_WINDOW_TOP = 15;
static const int COMMAND_SCREEN_MARGIN = 234;
// The smallest view side that a start-up layout shrinks to.
static const int VIEW_SIDE_MIN = 64;
static const int COMMAND_WINDOW_WIDTH_LIMIT = 1271;
// The -cel loop sleeps this long between GLUT steps when nothing is idle.
static const useconds_t CEL_STEP_SLEEP_US = 5000;
// The shared-memory child's poll timer under the GLUT main loop.
static const unsigned SHM_TIMER_STEP_MS = 5;

// ---------------------------------------------------------------------------
// GLUT services
// ---------------------------------------------------------------------------

void init_window_slots()
{
    for (int i = 0; i < WINDOW_SLOT_COUNT; ++i) {
        WindowSlot &s = window_slots[i];
        s = WindowSlot{};
        // Must follow the reset above, which leaves the id at 0.
        s.id = NO_WINDOW_ID;
        snprintf(s.name, sizeof s.name, "Window #%d", i);
    }
}

// Closing a window with the window manager ends the program as `quit`
// does.  GLUT also calls this for every window it destroys while the
// process ends, when the exit routine is already running.
static void window_close_callback()
{
    if (!program_exiting)
        render_upcalls.exit_program();
}

// Needs to run before any window is opened. `glut_started` is set last, so glut_ready cannot
// answer true until glutInit has returned and the close option is in place. That option keeps GLUT
// from ending the process itself when a window is closed, which leaves the decision to
// window_close_callback.
void glut_start(int *argc, char **argv)
{
    glutInit(argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glut_started = 1;
}

int glut_screen_width()
{
    return glut_started ? glutGet(GLUT_SCREEN_WIDTH) : 0;
}

int glut_screen_height()
{
    return glut_started ? glutGet(GLUT_SCREEN_HEIGHT) : 0;
}

int screen_width_override = 0;
int screen_height_override = 0;

// One side of the screen: a non-zero value sets the override (and answers
// 0); else the override when set, else GLUT's size (0 without graphics).
static int screen_side(int value, int *override, int (*glut_side)())
{
    // Zero means "ask", so an override cannot be cleared through this function; only storing 0 in
    // the override variable itself does that.
    if (value) {
        *override = value;
        return 0;
    }
    if (*override)
        return *override;
    return graphics_enabled ? glut_side() : 0;
}

int screen_width(int w)
{
    return screen_side(w, &screen_width_override, glut_screen_width);
}

int screen_height(int h)
{
    return screen_side(h, &screen_height_override, glut_screen_height);
}

int glut_clock_available()
{
    return glut_started;
}

int glut_elapsed_milliseconds()
{
    return glut_started ? glutGet(GLUT_ELAPSED_TIME) : 0;
}

// The slot range is tested before the table is indexed, so any integer may be passed. On false the
// current GLUT window is unchanged, and callers that go on to draw or query must check the answer.
bool set_slot_window_current(int slot)
{
    if (!glut_ready() || slot < 0 || slot >= WINDOW_SLOT_COUNT || !window_slots[slot].open)
        return false;
    glutSetWindow(window_slots[slot].id);
    return true;
}

void view_window_make_current()
{
    set_slot_window_current(VIEW_SLOT);
}

void make_window_current(int slot)
{
    set_slot_window_current(slot);
}

void current_window_size(int *width, int *height)
{
    // This reports whichever window is current, not necessarily the view, so the caller selects
    // the window first.
    if (glut_ready()) {
        *width = glutGet(GLUT_WINDOW_WIDTH);
        *height = glutGet(GLUT_WINDOW_HEIGHT);
    } else {
        *width = window_slots[VIEW_SLOT].width;
        *height = window_slots[VIEW_SLOT].height;
    }
}

void post_redisplay()
{
    // glutPostRedisplay marks the current window, so there has to be one; glutGetWindow returns 0
    // when there is none.
    if (glut_ready() && glutGetWindow() != 0)
        glutPostRedisplay();
}

void redisplay_window(int slot)
{
    if (!graphics_enabled || slot < 0 || slot >= WINDOW_SLOT_COUNT)
        return;
    // The flag is set before the window is selected, so a change is remembered even while the view
    // window is not open yet.
    if (slot == VIEW_SLOT)
        sv::dirty = 1;
    if (set_slot_window_current(slot)) {
        glutPostRedisplay();
        // The view is made current afterwards, not the window that was current before the call. A
        // caller working in another window has to select it again.
        if (slot != VIEW_SLOT)
            view_window_make_current();
    }
}

void redisplay_view()
{
    if (!graphics_enabled)
        return;
    sv::dirty = 1;
    if (set_slot_window_current(VIEW_SLOT))
        glutPostRedisplay();
}

void redisplay_view_cb(int, int)
{
    redisplay_view();
}

void gl_finish_view_window()
{
    // glFinish acts on the current context, so the view is selected first. The view stays current
    // afterwards.
    view_window_make_current();
    if (glut_ready())
        glFinish();
}

void set_idle_function(void (*idle)())
{
    // Stored even before GLUT is ready, because run_cel_loop calls the function through this
    // pointer. Null removes the idle function in both places.
    current_idle_function = idle;
    if (glut_ready())
        glutIdleFunc(idle);
}

// Leaves the slot's window current, so callers that care save and restore the selection around it.
// The viewport fields are not touched. A closed slot keeps its old numbers.
void refresh_slot_geometry(int slot)
{
    if (!set_slot_window_current(slot))
        return;
    WindowSlot &s = window_slots[slot];
    s.width = glutGet(GLUT_WINDOW_WIDTH);
    s.height = glutGet(GLUT_WINDOW_HEIGHT);
    s.x = glutGet(GLUT_WINDOW_X);
    s.y = glutGet(GLUT_WINDOW_Y);
}

// ---------------------------------------------------------------------------
// Opening the windows
// ---------------------------------------------------------------------------

int root_view_side(int root_width)
{
    // The square view of side s and a panel s / ratio wide share the root width, so s + s / ratio
    // = width, solved here for s. A width of 1200 gives 790 and leaves 410 for the panel, and 410
    // times the ratio is again about 790.
    return round_to_int(root_width * PANEL_HEIGHT_RATIO / (1 + PANEL_HEIGHT_RATIO));
}

// At 1200 x 1000 the square side 790 is below the limit 1000 - 63 = 937, so the result is {790,
// 790, 410} and the Command Window gets 210 pixels. At 1280 x 540 the side would be 843 but the
// limit is 477: the panel becomes 477 / 1.928 = 247 wide and the view 1033. When the limit is
// under 2 the square is kept, so `top` can exceed the root height and callers must check what is
// left below it.
RootLayout root_layout(int root_width, int root_height)
{
    int s = root_view_side(root_width);
    int limit = root_height - COMMAND_WINDOW_MIN_HEIGHT;
    if (s <= limit || limit < 2)
        return {s, s, root_width - s};
    int panel = round_to_int(limit / PANEL_HEIGHT_RATIO);
    return {limit, root_width - panel, panel};
}

void root_subwindow_rect(int kind, int *x, int *y, int *width, int *height)
{
    int rw = window_slots[ROOT_SLOT].width, rh = window_slots[ROOT_SLOT].height;
    RootLayout l = root_layout(rw, rh);
    switch (kind) {
    case 0: *x = 0, *y = 0, *width = l.view_width, *height = l.top; break;
    case 1: *x = l.view_width, *y = 0, *width = l.panel_width, *height = l.top; break;
    case 2: *x = 0, *y = l.top, *width = rw, *height = rh - l.top; break;
    default: break;
    }
}

// With a height of 1080, a view of 827 and a Command Window of 126, the start-up rule gives the
// smaller of 1002 and 845. The view's bottom plus a title bar needs 15 + 827 + 28 = 870, so y
// becomes 870, which is within the lowest usable y of 925, and nothing shrinks.
StartupLayout fit_startup_layout(int screen_height, int view_side, int panel_height, int command_height)
{
    int H = screen_height;
    int y = view_side + COMMAND_OFFSET_Y < H - 1 - COMMAND_SCREEN_MARGIN ? view_side + COMMAND_OFFSET_Y
                                                                         : H - 1 - COMMAND_SCREEN_MARGIN;
    int top = view_side > panel_height ? view_side : panel_height;
    int below = SEPARATE_WINDOW_TOP + top + TITLE_BAR_ALLOWANCE;
    if (y < below)
        y = below;
    int lowest = H - 1 - TITLE_BAR_ALLOWANCE - command_height;
    if (y <= lowest)
        return {view_side, panel_height, y};
    // Working back from the lowest usable y gives the height left for view and panel. With a
    // height of 768, a view of 619 and a Command Window of 126, y would be 662 but the lowest is
    // 613, so the band is 613 - 28 - 15 = 570 and y comes out as 613. The floor of 64 takes
    // precedence over keeping the Command Window above the screen's bottom.
    int band = lowest - TITLE_BAR_ALLOWANCE - SEPARATE_WINDOW_TOP;
    if (band < VIEW_SIDE_MIN)
        band = VIEW_SIDE_MIN;
    return {view_side < band ? view_side : band, panel_height < band ? panel_height : band,
            SEPARATE_WINDOW_TOP + band + TITLE_BAR_ALLOWANCE};
}

int view_side_above_command_window(int side)
{
    if (!graphics_enabled || root_mode || !window_slots[VIEW_SLOT].open)
        return side;
    // refresh_slot_geometry changes the current window, so the selection is saved here and put
    // back once both slots are read.
    int current = glut_ready() ? glutGetWindow() : 0;
    refresh_slot_geometry(VIEW_SLOT);
    refresh_slot_geometry(COMMAND_SLOT);
    if (current)
        glutSetWindow(current);
    const WindowSlot &v = window_slots[VIEW_SLOT], &c = window_slots[COMMAND_SLOT];
    // Starts with everything from the view's top to the screen's bottom. A Command Window lower
    // down counts only if its x range overlaps that of a view `side` wide. With the view at y 15
    // and the Command Window at y 870, the room is 870 - 28 - 15 = 827.
    int room = screen_height(0) - v.y;
    // The Command Window's title bar sits above its top edge.
    if (c.open && c.y > v.y && c.x < v.x + side && v.x < c.x + c.width && c.y - TITLE_BAR_ALLOWANCE - v.y < room)
        room = c.y - TITLE_BAR_ALLOWANCE - v.y;
    if (room < VIEW_SIDE_MIN)
        room = VIEW_SIDE_MIN;
    return side < room ? side : room;
}

// The room a separate window takes on the screen: its title bar above it
// and a small gap around it.
static const int WINDOW_GAP = 8;
struct ScreenRect {
    int x0, y0, x1, y1;
};
static ScreenRect window_room(int x, int y, int w, int h)
{
    // A 100 x 50 window at (200, 300) takes x 192 to 308 and y 264 to 358.
    return {x - WINDOW_GAP, y - TITLE_BAR_ALLOWANCE - WINDOW_GAP, x + w + WINDOW_GAP, y + h + WINDOW_GAP};
}
static bool rooms_meet(const ScreenRect &a, const ScreenRect &b)
{
    // The comparisons are strict, so rectangles that share only an edge do not meet. The candidate
    // places in place_later_window depend on this.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

void place_later_window(int w, int h, int *x, int *y)
{
    // Sub-windows fill the root window, so there is no separate window to avoid and the preferred
    // place stands.
    if (root_mode)
        return;
    int W = screen_width(0), H = screen_height(0);
    // The open windows: the view (0), the panel (1) and the Command Window
    // (2); the last two hold controls.
    ScreenRect rooms[3];
    bool open[3] = {false, false, false};
    const int slots[3] = {VIEW_SLOT, PANEL_SLOT, COMMAND_SLOT};
    // Without a current window the positions are not read again and the slots' stored ones are
    // used.
    int current = glut_ready() ? glutGetWindow() : 0;
    for (int i = 0; i < 3; ++i) {
        WindowSlot &s = window_slots[slots[i]];
        // Where the window is now: the user may have moved it since its
        // last reshape.
        if (s.open && current && s.id > 0 && s.id != NO_WINDOW_ID) {
            glutSetWindow(s.id);
            s.x = glutGet(GLUT_WINDOW_X), s.y = glutGet(GLUT_WINDOW_Y);
        }
        // A slot without a real size is ignored; its entry in `rooms` then stays unset, so every
        // later use of `rooms` tests `open` first.
        open[i] = s.open && s.width > 0 && s.height > 0;
        if (open[i])
            rooms[i] = window_room(s.x, s.y, s.width, s.height);
    }
    if (current)
        glutSetWindow(current);
    // What a window at (cx, cy) covers: 0 nothing, 1 only the view, 2 a
    // window with controls or the screen's edge.
    auto covers = [&](int cx, int cy) {
        // The bare window must lie on the screen; its title bar and gap are not counted here. A
        // window larger than the screen therefore gets 2 at every place and ends up at the
        // preferred one.
        if (cx < 0 || cy < 0 || cx + w > W || cy + h > H)
            return 2;
        ScreenRect r = window_room(cx, cy, w, h);
        int worst = 0;
        for (int i = 0; i < 3; ++i)
            if (open[i] && rooms_meet(r, rooms[i]))
                worst = i == 0 ? (worst > 1 ? worst : 1) : 2;
        return worst;
    };
    if (covers(*x, *y) == 0)
        return;
    // Candidate places: the preferred one's x and y, the screen's edges and
    // the places beside each open window.
    std::vector<int> xs = {*x, 0, W - w}, ys = {*y, TITLE_BAR_ALLOWANCE, H - h};
    for (int i = 0; i < 3; ++i)
        if (open[i]) {
            // Each candidate is set so that the new window's own room just touches the open
            // window's room. To the left, its right edge plus the gap is exactly x0; below, its y
            // less the gap and the title bar is exactly y1. Changing window_room without these
            // four lines would make the candidates overlap or drift apart.
            xs.push_back(rooms[i].x0 - WINDOW_GAP - w);
            xs.push_back(rooms[i].x1 + WINDOW_GAP);
            ys.push_back(rooms[i].y0 - WINDOW_GAP - h);
            ys.push_back(rooms[i].y1 + WINDOW_GAP + TITLE_BAR_ALLOWANCE);
        }
    // Class 2 is the starting value and such places are skipped, so the first usable candidate
    // always replaces the preferred place, whatever `best_distance` holds.
    int best_x = *x, best_y = *y, best_class = 2;
    double best_distance = 0;
    for (int cx : xs)
        for (int cy : ys) {
            int c = covers(cx, cy);
            if (c == 2)
                continue;
            double d = std::hypot(cx - *x, cy - *y);
            // The class decides before the distance: a far place that covers nothing beats a near
            // one over the view. On equal class and distance the earlier candidate stays.
            if (c < best_class || (c == best_class && d < best_distance))
                best_x = cx, best_y = cy, best_class = c, best_distance = d;
        }
    *x = best_x, *y = best_y;
}

// GLUT attaches these callbacks to the current window, so this is called right after the window is
// created or selected. Key repeat is ignored so that a held key does not arrive as a stream of new
// presses.
static void install_view_keys()
{
    glutKeyboardFunc(nullptr);
    glutIgnoreKeyRepeat(1);
    glutKeyboardUpFunc(render_upcalls.view_key_up_callback);
    glutKeyboardFunc(render_upcalls.view_key_down_callback);
    glutSpecialFunc(render_upcalls.special_key_callback);
}

static const char *window_title(const char *base, char *buffer, size_t size)
{
    // The result points into the caller's buffer, which must outlive the glutCreateWindow call.
    // Longer titles are cut to fit.
    snprintf(buffer, size, "%s%s", base, shm_enabled ? " (shared memory)" : "");
    return buffer;
}

static void open_root_window(int W, int H)
{
    if (sv::Debug)
        printf("opening windows in root window\nopen_view_window : glutInitWindowPosition : ");
    int x = 15, y = 15, w, h;
    // With 4 columns and 2 rows on a 3840 x 2160 screen each tile is 960 x 1080, and tile 5 is in
    // column 2, row 1, at (1920, 1080). Counts of 0 or less are taken as 1, which keeps the
    // divisions valid.
    if (tile_layout.on) {
        int columns = tile_layout.columns > 0 ? tile_layout.columns : 1;
        int rows = tile_layout.rows > 0 ? tile_layout.rows : 1;
        w = screen_width(0) / columns;
        h = screen_height(0) / rows;
        // Tiles are numbered down the columns: tile N is in column N div
        // rows, row N mod rows.
        x = (tile_layout.tile / rows) * w;
        y = (tile_layout.tile % rows) * h;
    } else {
        w = W - 31 < 1200 ? W - 31 : 1200;
        h = H - 31 < 1000 ? H - 31 : 1000;
    }
    // Position and size are initial values that glutCreateWindow reads, so both must be set before
    // it.
    glutInitWindowPosition(x, y);
    glutInitWindowSize(w, h);
    if (sv::Debug)
        printf("open_view_window : glutCreateWindow : ");
    fflush(stdout);
    WindowSlot &root = window_slots[ROOT_SLOT];
    root.id = glutCreateWindow("Quorvane");
    glutDisplayFunc(root_display_callback);
    glutReshapeFunc(root_reshape_callback);
    glutCloseFunc(window_close_callback);
    install_view_keys();
    // The requested size is stored at once because open_command_window and root_subwindow_rect
    // read it from the slot, possibly before the first reshape callback.
    root.width = w;
    root.height = h;
    RootLayout l = root_layout(w, h);
    if (sv::Debug)
        printf("open_view_window : glutCreateSubWindow : ");
    fflush(stdout);
    window_slots[VIEW_SLOT].id = glutCreateSubWindow(root.id, 0, 0, l.view_width, l.top);
}

// The panel's height limit and the Command Window's y of the start-up
// layout (0 when the start-up rule places the windows unchanged).
static int startup_panel_height = 0;
static int startup_command_y = 0;

static void open_separate_view_window(int W, int H)
{
    if (sv::Debug)
        printf("opening separate windows.\nopen_view_window : glutInitWindowPosition : ");
    int sw = screen_width(0), sh = screen_height(0);
    view_window_size = (H - 1) * VIEW_SIZE_LIMIT / 1024;
    if (view_window_size > VIEW_SIZE_LIMIT)
        view_window_size = VIEW_SIZE_LIMIT;
    int x, y, size;
    // The exhibit view is a centred square of five sixths of the shorter side: on 1920 x 1080 it
    // is 900 wide at (510, 90).
    if (exhibit_mode) {
        size = (sw < sh ? sw : sh) * 5 / 6;
        x = (sw - size) / 2;
        y = (sh - size) / 2;
    } else if (sw == 1440 && sh == 900) {
        // open_command_window tests for the same screen size and uses matching fixed numbers, so
        // the two places have to change together.
        x = 4, y = 44, size = 800;
    } else {
        if (command_window_enabled) {
            // The panel as its opener sizes it on this screen (none, or
            // the small one sent to the back, needs no room).
            int panel_height = 0;
            if (panel_enabled && !panel_to_back) {
                int px, pw;
                double ex, ey;
                panel_window_size(W - 1, view_window_size + PANEL_OFFSET_X, &px, &pw, &panel_height, &ex, &ey);
            }
            StartupLayout l = fit_startup_layout(H, view_window_size, panel_height, COMMAND_WINDOW_HEIGHT);
            // The possibly smaller side is stored before `panel_initial_x` is derived from it, so
            // the panel moves in beside a shrunken view.
            view_window_size = l.view_side;
            startup_panel_height = l.panel_height;
            startup_command_y = l.command_y;
        }
        x = 0, y = SEPARATE_WINDOW_TOP, size = view_window_size;
    }
    // These follow `view_window_size`, not `size`. A logical screen of 1440 x 900 gives 726 and so
    // a panel x of 834, although the view opened there is 800 wide at x 4.
    panel_initial_x = view_window_size + PANEL_OFFSET_X;
    command_initial_y = view_window_size + COMMAND_OFFSET_Y;
    glutInitWindowPosition(x, y);
    glutInitWindowSize(size, size);
    if (sv::Debug)
        puts("open_view_window : glutCreateWindow");
    fflush(stdout);
    char title[64];
    window_slots[VIEW_SLOT].id = glutCreateWindow(window_title("Quorvane", title, sizeof title));
    glutCloseFunc(window_close_callback);
}

void open_view_window()
{
    LogicalScreenSize &ls = logical_screen_size;
    // Both numbers must be positive for the request to count; otherwise the size comes from
    // screen_width and screen_height, which may themselves answer with an override.
    if (sizescreen_request[0] > 0 && sizescreen_request[1] > 0) {
        ls.width = sizescreen_request[0];
        ls.height = sizescreen_request[1];
        printf("Using a logical screen size of %d by %d.\n", ls.width, ls.height);
    } else {
        ls.width = screen_width(0);
        ls.height = screen_height(0);
    }
    ls.width_less_1 = ls.width - 1;
    ls.height_less_1 = ls.height - 1;
    if (sv::Debug)
        printf("screen size is (%d, %d).\n", ls.width, ls.height);
    fflush(stdout);
    // Without GLUT only the logical screen size is recorded and the view slot stays closed.
    if (!glut_ready())
        return;

    if (root_mode)
        open_root_window(ls.width, ls.height);
    else
        open_separate_view_window(ls.width, ls.height);

    WindowSlot &view = window_slots[VIEW_SLOT];
    glutSetWindow(view.id);
    glutDisplayFunc(display_view_window);
    glutReshapeFunc(view_reshape_callback);
    install_view_keys();
    // The size is read back from GLUT instead of taken from the request, and the viewport starts
    // as the whole window.
    view.width = view.viewport_width = glutGet(GLUT_WINDOW_WIDTH);
    view.height = view.viewport_height = glutGet(GLUT_WINDOW_HEIGHT);
    stereo_setup(view.width, view.height);
    view.x = glutGet(GLUT_WINDOW_X);
    view.y = glutGet(GLUT_WINDOW_Y);
    set_view_viewport(0, 0, view.width, view.height);
    // The visible world rectangle is 2 units high, and its width follows the aspect: at 1.5 it
    // would run from -1.5 to 1.5.
    view.min_x = -window_aspect;
    view.min_y = -1;
    view.max_x = window_aspect;
    view.max_y = 1;
    // From here on set_slot_window_current accepts the view slot; before this the window had to be
    // selected by its id.
    view.open = 1;
    set_cursor_mode(0);
    snprintf(view.name, sizeof view.name, "view");
}

// open_view_window has to run first: it sets the logical screen size and the start-up positions,
// and in root mode the root window that becomes the parent.
void open_command_window()
{
    command_window_clear();
    if (!glut_ready())
        return;
    int W = logical_screen_size.width, H = logical_screen_size.height;
    WindowSlot &cw = window_slots[COMMAND_SLOT];
    if (root_mode) {
        const WindowSlot &root = window_slots[ROOT_SLOT];
        // The Command Window starts where the band of view and panel ends. In a 1200 x 1000 root
        // that is y 790, with 210 pixels below, of which at most 126 are used at creation.
        // root_reshape_callback gives it all the remaining height.
        int s = root_layout(root.width, root.height).top;
        // The display mode applies to windows created after it, so it is set before creation in
        // both branches.
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
        int w = root.width < COMMAND_WINDOW_WIDTH_LIMIT ? root.width : COMMAND_WINDOW_WIDTH_LIMIT;
        int h = root.height - s < COMMAND_WINDOW_HEIGHT ? root.height - s : COMMAND_WINDOW_HEIGHT;
        cw.id = glutCreateSubWindow(root.id, 0, s, w, h > 1 ? h : 1);
    } else {
        int x, y, w, h;
        if (screen_width(0) == 1440 && screen_height(0) == 900)
            x = 813, y = 731, w = 616, h = 128;
        else {
            x = 0;
            // A positive value comes from fit_startup_layout and already clears the view and the
            // panel. Zero means no fitting was done, so the plain start-up rule applies.
            y = startup_command_y > 0 ? startup_command_y
                : command_initial_y < H - 1 - COMMAND_SCREEN_MARGIN ? command_initial_y
                                                                     : H - 1 - COMMAND_SCREEN_MARGIN;
            // A width of 1024 gives 1015; from 1280 upwards the limit of 1271 holds.
            w = W - 1 - 8 < COMMAND_WINDOW_WIDTH_LIMIT ? W - 1 - 8 : COMMAND_WINDOW_WIDTH_LIMIT;
            h = COMMAND_WINDOW_HEIGHT;
        }
        glutInitWindowPosition(x, y);
        glutInitWindowSize(w, h);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
        char title[64];
        cw.id = glutCreateWindow(window_title("Quorvane Command Window", title, sizeof title));
        glutCloseFunc(window_close_callback);
    }
    glutDisplayFunc(command_window_display);
    glutReshapeFunc(command_window_reshape);
    glutKeyboardFunc(render_upcalls.keyboard_callback);
    glutSpecialFunc(render_upcalls.special_key_callback);
    // Creating the window made its GL context current, so these two settings belong to the Command
    // Window and leave the view's state alone.
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glDisable(GL_DITHER);
    cw.width = glutGet(GLUT_WINDOW_WIDTH);
    cw.height = glutGet(GLUT_WINDOW_HEIGHT);
    cw.x = glutGet(GLUT_WINDOW_X);
    cw.y = glutGet(GLUT_WINDOW_Y);
    snprintf(cw.name, sizeof cw.name, "command");
    cw.open = 1;
    command_window_open = 1;
}

// Called after open_view_window, which sets the panel's x and height limit used here. Opening a
// window changes GLUT's current one, hence the view is selected again at the end.
void open_other_windows()
{
    if (sv::Debug) {
        printf("Opening other windows : ");
        fflush(stdout);
    }
    if (panel_enabled) {
        install_panel_hooks();
        open_control_panel_window(sv::Debug, panel_initial_x, root_mode ? 0 : startup_panel_height);
        panel_enter(1);
    }
    if (command_window_enabled)
        open_command_window();
    view_window_make_current();
}

// ---------------------------------------------------------------------------
// Reshape callbacks
// ---------------------------------------------------------------------------

void root_display_callback() {}

// For a sub-window, x and y count from the root window's corner. A closed slot is skipped, so the
// root window may be reshaped before all its sub-windows exist. The sub-window is left current,
// and root_reshape_callback restores the view when it is done.
static void place_subwindow(int slot, int x, int y, int w, int h)
{
    if (!set_slot_window_current(slot))
        return;
    glutPositionWindow(x, y);
    glutReshapeWindow(w, h);
    glFinish();
}

void root_reshape_callback(int w, int h)
{
    if (w < 3 || h < 3)
        return;
    WindowSlot &root = window_slots[ROOT_SLOT];
    // Stored before the sub-windows are moved, so that root_subwindow_rect agrees with the layout
    // applied here.
    root.width = w;
    root.height = h;
    RootLayout l = root_layout(w, h);
    int s = l.top;
    // In a very low root window `s` can be larger than `h`, so the remaining height is tested
    // before it is passed on. Sub-windows that would be under 2 pixels keep their old geometry.
    if (w >= 2 && h - s >= 2)
        place_subwindow(COMMAND_SLOT, 0, s, w, h - s);
    if (l.panel_width >= 2 && s >= 2)
        place_subwindow(PANEL_SLOT, l.view_width, 0, l.panel_width, s);
    if (s >= 2)
        place_subwindow(VIEW_SLOT, 0, 0, l.view_width, s);
    // Selected by id, because set_slot_window_current refuses a slot whose `open` is 0 and
    // open_root_window does not set that field.
    if (glut_ready() && root.id != NO_WINDOW_ID) {
        glutSetWindow(root.id);
        glViewport(0, 0, w, h);
    }
    view_window_make_current();
}

void view_reshape_callback(int w, int h)
{
    WindowSlot &view = window_slots[VIEW_SLOT];
    // A width of 0 asks for the present size to be applied again: GLUT's figures when the view is
    // open, else those in the slot. Any height passed with it is replaced too.
    if (w == 0) {
        if (set_slot_window_current(VIEW_SLOT)) {
            w = glutGet(GLUT_WINDOW_WIDTH);
            h = glutGet(GLUT_WINDOW_HEIGHT);
        } else {
            w = view.width;
            h = view.height;
        }
    }
    // The height is the divisor of the aspect below, so it must not be 0.
    if (h < 1)
        h = 1;
    set_view_viewport(0, 0, w, h);
    window_aspect = (double)w / h;
    reapply_projection();
    mark_projection_stale();
    view.width = view.viewport_width = w;
    view.height = view.viewport_height = h;
    if (set_slot_window_current(VIEW_SLOT)) {
        view.x = glutGet(GLUT_WINDOW_X);
        view.y = glutGet(GLUT_WINDOW_Y);
    }
    // Either kind of stereo is set up again at the new size, after the viewport and the slot have
    // been updated.
    if (anaglyph_on || hardware_stereo_on) {
        execute_command_text("anaglyph right");
        stereo_setup(w, h);
    }
}

// ---------------------------------------------------------------------------
// Main loops
// ---------------------------------------------------------------------------

// The shared-memory child under the GLUT main loop polls its block from a
// timer, so that the parent's lines run (and are drawn) in this mode too;
// shm_poll keeps to the minimum poll interval itself.
static void shm_poll_timer(int)
{
    // A GLUT timer fires once, so polling goes on only because each call arms the next. Once
    // `shm_enabled` is off this returns without doing so and the chain ends.
    if (!shm_enabled)
        return;
    shm_poll();
    glutTimerFunc(SHM_TIMER_STEP_MS, shm_poll_timer, 0);
}

void run_main_loop()
{
    // Armed before glutMainLoop, since nothing after that call runs.
    if (shm_enabled)
        glutTimerFunc(SHM_TIMER_STEP_MS, shm_poll_timer, 0);
    glutMainLoop();
}

void run_cel_loop()
{
    for (;;) {
        if (shm_enabled)
            shm_poll();
        else {
            putchar('$');
            fflush(stdout);
        }
        glutMainLoopEvent();
        // Read after the GLUT step, since a callback in that step may have installed or removed
        // the idle function. With one installed the loop does not sleep; without one the sleep
        // keeps it from using a whole processor.
        if (current_idle_function)
            current_idle_function();
        else
            usleep(CEL_STEP_SLEEP_US);
    }
}
