// Window slots and window management: the GLUT windows the program knows.
//
// Every window other code may need to find, redraw, move or list has a
// slot in `window_slots`: slot 0 the view window where the link is drawn,
// 1 the control panel, 2 the Command Window, 3 the root window that holds
// the other three as sub-windows in root mode, 4 to 9 spare.  A slot
// without a window has the id 10221022 and `open` 0, and every walk over
// the table skips such slots.  Routines that select another GLUT window
// make the view window current again before they return (except
// `wintest`), because almost all drawing code assumes it is current.
//
// GLUT may only be called once it has been initialised: `glut_started` is
// set by start-up right after glutInit, and `glut_ready` is what every
// routine here asks before it touches GLUT.  Without it (no graphics, or a
// unit test calling the routines directly) the bookkeeping still runs and
// the GLUT calls are left out.
//
// Types
//   WindowSlot   one GLUT window: id, geometry as GLUT last reported it,
//                the world rectangle it shows and its name
//
// Geometry is in screen pixels with the origin at the top left, as GLUT
// reports window positions; GL viewports count from the bottom left.
#pragma once

#include "common/common.h"

constexpr int WINDOW_SLOT_COUNT = 10;
constexpr int NO_WINDOW_ID = 10221022;
constexpr int VIEW_SLOT = 0;
constexpr int PANEL_SLOT = 1;
constexpr int COMMAND_SLOT = 2;
constexpr int ROOT_SLOT = 3;
constexpr int WINDOW_NAME_SIZE = 32;

struct WindowSlot {
    int id;
    int x, y;
    int width, height;
    int viewport_width, viewport_height;
    int open;
    double min_x, min_y, max_x, max_y;
    char name[WINDOW_NAME_SIZE];
};

extern WindowSlot window_slots[WINDOW_SLOT_COUNT];

// Screen size as the window code sees it, with width - 1 and height - 1.
struct LogicalScreenSize {
    int width, height;
    int width_less_1, height_less_1;
};
extern LogicalScreenSize logical_screen_size;

extern int view_window_size;
extern int panel_initial_x;
extern int command_initial_y;
extern double window_aspect;
struct PixelAspect {
    double x, y;
};
extern PixelAspect pixel_aspect;
struct ViewportMapping {
    int factor, offset;
};
extern ViewportMapping viewport_mapping;
extern int viewport_tile_count;
extern int cursor_mode;
extern int normal_cursor;
extern int trackball_cursor;
extern int fullscreen_notice_shown;

extern int glut_started;
inline bool glut_ready() { return graphics_enabled && glut_started; }

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

// Every slot closed and named "Window #%d".
void init_window_slots();
// glutInit, then `glut_started`.
void glut_start(int *argc, char **argv);
// GLUT's screen size (GLUT_SCREEN_WIDTH, GLUT_SCREEN_HEIGHT); 0 before
// GLUT runs.
int glut_screen_width();
int glut_screen_height();
// The screen size that the windows are laid out on: -sizescreen and
// `screensize` set an override.  A non-zero argument sets the override and
// returns 0; 0 returns the override when set, else the screen's size (0
// without graphics).
extern int screen_width_override;   // 0: none
extern int screen_height_override;
int screen_width(int w);
int screen_height(int h);
void open_view_window();
void open_other_windows();
void open_command_window();
// The rectangle of the view (kind 0), control panel (1) or Command Window
// (2) inside the root window; other kinds leave the outputs untouched.
void root_subwindow_rect(int kind, int *x, int *y, int *width, int *height);
// The side of the square view window in a root window of the given width.
int root_view_side(int root_width);

// The Command Window of every layout shows at least three lines of text
// (its edit line and two messages).
extern const int COMMAND_WINDOW_MIN_HEIGHT;

// The root window's layout: the view and the control panel side by side
// in a band `top` high, the Command Window below them across the whole
// width.  The band is the view's square side while that leaves the
// Command Window its three lines; in a wider, lower root window (a tile
// of a wide screen) the band is lowered, the panel keeps its shape and
// the view takes the rest of the width.
struct RootLayout {
    int top;           // height of the view and the panel
    int view_width;    // the panel starts here
    int panel_width;
};
RootLayout root_layout(int root_width, int root_height);

// The separate windows at start-up (other than on a 1440 x 900 screen):
// the view at (0, 15) and the panel beside it, both `top`-aligned, the
// Command Window below both with room for a window manager's title bar
// between them.  The Command Window goes where the start-up rule puts it
// unless that covers the view or the panel; it is then moved down, and
// when the screen is too low for that the view and the panel are made
// smaller (the panel keeping its shape) so that all three fit.
struct StartupLayout {
    int view_side;
    int panel_height;  // the limit of the panel's height
    int command_y;
};
StartupLayout fit_startup_layout(int screen_height, int view_side, int panel_height, int command_height);

// Where a window of w x h pixels opened after the start-up windows goes:
// (*x, *y) is the place its opener prefers.  It stays there when it covers
// no open window there; otherwise it goes to the place nearest to it that
// covers neither the control panel nor the Command Window (whose controls
// would be hidden), a place that leaves the view free too coming first.
// On a screen with no such place it stays at the preferred place.
void place_later_window(int w, int h, int *x, int *y);

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

void view_reshape_callback(int w, int h);
void root_reshape_callback(int w, int h);
void root_display_callback();

// ---------------------------------------------------------------------------
// Redraw requests
// ---------------------------------------------------------------------------

void redisplay_window(int slot);
void redisplay_view();
void redisplay_view_cb(int a, int b);
void post_redisplay();
// Makes the view window current (when it is open and GLUT runs).
void view_window_make_current();
// Makes the window of a slot current; false when the slot has no window
// or GLUT does not run.
bool set_slot_window_current(int slot);
// What the relaxation calls to make the window of a slot current around its
// drawing: set_slot_window_current without the answer (nothing happens for
// a closed slot or before GLUT is up).
void make_window_current(int slot);
// The current GLUT window's size (the view window's slot before GLUT is
// up).
void current_window_size(int *width, int *height);

// GLUT's main loop (with a timer that polls the shared-memory peer under
// -shm), and the `-cel` loop of single GLUT steps (polling the peer, or
// printing '$', between steps); neither returns.
void run_main_loop();
void run_cel_loop();

// The idle callback: every installer goes through here, so that the
// `-cel` loop, which steps GLUT itself, can run it between steps.
void set_idle_function(void (*idle)());
extern void (*current_idle_function)();

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

// Moves and sizes the slot's window (nothing without graphics, in root
// mode or while a video is captured, which is refused).  A width or height
// of 0 or less keeps the present one; keep_origin keeps the position.
void resize_window(int slot, int width, int height, int x, int y, bool keep_origin);
// The slot's window as a square of its shorter side, where it stands.
void resize_window_square(int slot);
// Runs `fullscreen` once the slot's window is current.
void resize_window_fullscreen(int slot);
void place_window_scaled(int slot, int w, int h, int x, int y);
// The view window was put into full screen by `fullscreen`; its width,
// height, x and y before that (the End key clears the width).
extern uint8_t fullscreen_active;
extern int saved_view_geometry[4];
void leave_fullscreen();
// Writes the open windows as `resize` lines: to the preferences folder's
// layout file, or to file (with ".qvs"; "QVwinfo.qvs" when null).
void save_window_layout(int to_prefs, const char *file);
// Stores and applies a cursor mode: 0 the normal cursor, 1 none in the
// view window, 2 none while the trackball turns either.
void set_cursor_mode(int mode);
// Fits b (growing it) so that a : b is exactly p : q; 0 on refusal.
int fit_aspect_ratio(int *a, int *b, int p, int q);
// Reads the slot's current width, height, x and y from GLUT.
void refresh_slot_geometry(int slot);
// The largest side up to `side` of a square view, where the view stands
// now, that stays above the Command Window (when that window is below it)
// and on the screen; `side` itself without graphics or in -root mode.
int view_side_above_command_window(int side);

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// Prints the screen size; and writes it to file when not null.
void winfo_screen(const char *file);
// Prints the screen size and every open window; with layout_file not null
// saves the layout there.
void winfo_list(const char *layout_file);
void wintest_command();
// The preset layouts of `wlayout`; all but full screen place the three
// windows scaled to the screen.
enum WindowLayout {
    LAYOUT_RIGHT,
    LAYOUT_STANDARD,
    LAYOUT_LEFT,
    LAYOUT_COMPACT,
    LAYOUT_FULLSCREEN,
    LAYOUT_SSTEREO,
    LAYOUT_MOVIE
};
void wlayout_apply(WindowLayout layout);
// The view window's viewport, each followed by a redisplay: the whole
// window (and the tile mapping back to N), a width and height at (x, y)
// (0 or less reaching the window's edge), or tile number index mapped by
// `viewport_mapping` of tiles x tiles (0 tiles the previous count), with
// scissor also the scissor box.
void vport_reset();
void vport_set(int width, int height, int x, int y);
void vport_tile(int index, int tiles, bool scissor);
// Tile numbers become factor N + offset; prints the mapping.
void vport_set_mapping(int factor, int offset);
// "Current pixel aspect ratio is ..."
void pixaspect_report();
// Stores x / y as the pixel aspect and reshapes the view; both positive.
void pixaspect_set(double x, double y);
// Raises (or with raise false lowers) one slot's window, or every window
// from slot 9 down to slot 0.
void pop_window(int slot, bool raise);
void pop_all_windows(bool raise);

int winfo_action(CommandArgs &args);
int wintest_action(CommandArgs &args);
int resize_action(CommandArgs &args);
int wlayout_action(CommandArgs &args);
int vport_action(CommandArgs &args);
int cursor_action(CommandArgs &args);
int pixaspect_action(CommandArgs &args);
int pop_action(CommandArgs &args);
int push_action(CommandArgs &args);
