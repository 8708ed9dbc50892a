// The control-panel window: creation and size, the panel coordinate
// system, reshape and the aspect rule, display, mouse, motion and keys,
// page switching, the panel-name table and the tab rows.
//
// Panel coordinates: glOrtho(0, W, 0, H) with W = w * 160 / w0 and
// H = h * 160 / w0, w0 being the width computed for the window and w x h
// its size after the size limit (428 x 825).  The extent is fixed when the
// window is made; later reshapes stretch it over the new size, so the
// units per pixel are extent / size.
#include <GL/glut.h>
#include <GL/freeglut_ext.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "extras/extras.h"
#include "model/snapshot.h"
#include "panel/panel.h"
#include "panel/upcalls.h"

// Turns pixels into panel units, passes mouse and key input to the widgets and keeps the list of
// widgets the current page shows. open_control_panel_window comes first: it fixes the extent in
// panel_geometry, registers the callbacks and enters page 1; drawing, hit testing and the tab
// layout then read that geometry. A press goes from the GLUT callback through panel_pixel_to_units
// and press_at to the widget code, and the view is redrawn if the drawing became dirty. A second
// set of entry points takes positions already in panel units, for a panel drawn inside the view
// window.
uint32_t current_panel = 0;
uint32_t current_subpanel = 0;
// Slot n belongs to the page with bit n; slot 31 also collects masks that are not a single bit.
// panel_set_page writes it and panel_enter reads it, so a tab returns to the subpanel last shown.
uint32_t last_subpanel[32];
// Set even when graphics are off and no window is made, so code that touches the window has to
// test graphics_enabled too.
int panel_window_exists = 0;
int panel_to_back = 0;
double panel_angle = 0;
int panel_active = 1;
int panel_shown = 1;
int panel_in_view = 0;
void *panel_font = GLUT_BITMAP_HELVETICA_12;
PanelGeometry panel_geometry = {0, 0, 0, 0, 0, 0, 0, 1, 1};

extern unsigned panel_roller_list;
// Display lists belong to a GL context, and the panel and the view window have separate ones, so
// the same roller is compiled once for each.
static unsigned roller_list_panel = 0, roller_list_view = 0;
// No real size equals -1, so the first draw marks the buttons dirty.
static int last_drawn_width = -1, last_drawn_height = -1;
static int aspect_fix_count = 0;
static int aspect_fix_time = 0;

static PanelDrawHook before_draw_hook = nullptr;
static PanelPageHook enter_hook = nullptr, leave_hook = nullptr;
PanelPageHook panel_extra_hook = nullptr;

// The window's height over its width.
static const double PANEL_ASPECT = 1.9277389277389276;
static const int PANEL_WIDTH = 429;
static const int PANEL_HEIGHT = 827;
static const int PANEL_WIDTH_LIMIT = 428;
static const int PANEL_HEIGHT_LIMIT = 825;
static const double PANEL_UNITS = 160;
static const int ASPECT_FIX_WINDOW_MS = 20000;
static const int ROLLER_QUADS = 22;

static void make_view_current()
{
    if (panel_upcalls.view_window_make_current)
        panel_upcalls.view_window_make_current();
}

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

void panel_window_size(int screen_x, int x_limit, int *x, int *width, int *height, double *extent_x,
                       double *extent_y)
{
    int w, h;
    // The width shrinks in proportion on screens narrower than 1280 and stops at 429. With
    // screen_x = 1279, 1279 * 429 / 1280 gives w = 428, and then h = 428 * 827 / 429 = 825.
    w = screen_x * PANEL_WIDTH < 550400 ? screen_x * PANEL_WIDTH / 1280 : PANEL_WIDTH;
    h = w * PANEL_HEIGHT / PANEL_WIDTH;
    int px = screen_x - w - 8 < x_limit ? screen_x - w - 8 : x_limit;
    // Taken before the limit is applied, so the limit cuts the extent and does not rescale the
    // page: 429 cut to 428 leaves 428 * 160 / 429 = 159.63 units.
    double scale = PANEL_UNITS / w;
    if (w > PANEL_WIDTH_LIMIT || h >= PANEL_HEIGHT_LIMIT + 1) {
        w = w < PANEL_WIDTH_LIMIT ? w : PANEL_WIDTH_LIMIT;
        h = h < PANEL_HEIGHT_LIMIT ? h : PANEL_HEIGHT_LIMIT;
    }
    *x = px, *width = w, *height = h;
    *extent_x = w * scale, *extent_y = h * scale;
}

static void compile_roller_list(unsigned *list)
{
    *list = glGenLists(1);
    // The list goes into whichever context is current, so the caller has to select the window
    // first.
    glNewList(*list, GL_COMPILE);
    glBegin(GL_QUADS);
    for (int i = 0; i < ROLLER_QUADS; ++i) {
        // Strips start 360 / 22 = 16.4 degrees apart and cover 30 percent of that, about 4.9
        // degrees. The gaps make the turning of a roller visible.
        double a0 = 2 * M_PI * i / ROLLER_QUADS, a1 = a0 + 0.3 * 2 * M_PI / ROLLER_QUADS;
        // The corners run counterclockwise seen from outside, so with GL_CULL_FACE on the far side
        // of the cylinder is dropped. Reversing them would show its inside.
        glVertex3d(0.5 * sin(a0), -0.5, 0.5 * cos(a0));
        glVertex3d(0.5 * sin(a1), -0.5, 0.5 * cos(a1));
        glVertex3d(0.5 * sin(a1), 0.5, 0.5 * cos(a1));
        glVertex3d(0.5 * sin(a0), 0.5, 0.5 * cos(a0));
    }
    glEnd();
    glEndList();
}

static void panel_reshape_callback(int w, int h);
static void panel_mouse_callback(int button, int state, int x, int y);
static void panel_motion_callback(int x, int y);
static void panel_keyboard_callback(unsigned char key, int x, int y);
static void panel_special_callback(int key, int x, int y);

static void panel_close_callback()
{
    // The program_exiting test keeps the exit routine from being entered again when the window
    // closes during shutdown.
    if (!program_exiting && panel_upcalls.exit_program)
        panel_upcalls.exit_program();
}

static void store_slot()
{
    PanelGeometry &g = panel_geometry;
    if (panel_upcalls.store_panel_slot)
        panel_upcalls.store_panel_slot(g.id, g.x, g.y, g.width, g.height, g.extent_x, g.extent_y);
}

static void choose_font_by_width(int width)
{
    bool stroke = panel_upcalls.stroke_font_selected && *panel_upcalls.stroke_font_selected;
    if (stroke)
        return;
    // A 428 pixel window gets the 12 point font; below 387 it is 10 point, and from 517 up it is
    // 18 point.
    panel_font = width < 387 ? GLUT_BITMAP_HELVETICA_10 : width < 517 ? GLUT_BITMAP_HELVETICA_12
                                                                      : GLUT_BITMAP_HELVETICA_18;
}

// The four layouts differ in where the pixel size comes from, but each makes the page about 160
// units wide. Without graphics the extent and the subpanels are still set up, and the function
// returns before any GL call.
void open_control_panel_window(int, int x_limit, int height_limit)
{
    if (panel_window_exists)
        return;
    panel_window_exists = 1;
    for (uint32_t &s : last_subpanel)
        s = 1;
    // Mask 8 is 1 << 3, the subpanel that the "--> Nexalon-X" button selects, so that page first
    // opens there and not on subpanel 1.
    last_subpanel[PAGE_NEXALON] = 8;

    PanelGeometry &g = panel_geometry;
    int x = 0, w = 0, h = 0;
    double scale;
    bool in_root = root_mode && panel_upcalls.root_subwindow_rect && panel_upcalls.root_window_id;
    int screen_x = 1279, screen_y = 1023;
    if (panel_upcalls.screen_extent)
        panel_upcalls.screen_extent(&screen_x, &screen_y);
    if (in_root) {
        int y;
        panel_upcalls.root_subwindow_rect(1, &x, &y, &w, &h);
        if (w < 1)
            w = 1;
        if (h < 1)
            h = 1;
        scale = PANEL_UNITS / w;
        g.extent_x = w * scale, g.extent_y = h * scale;
    } else if (panel_to_back) {
        x = panel_upcalls.view_window_x ? panel_upcalls.view_window_x() : 0;
        w = 50, h = 96;
        scale = PANEL_UNITS / w;
        g.extent_x = w * scale, g.extent_y = h * scale;
    } else if (screen_x == 1439 && screen_y == 899) {
        x = 813, w = 344, h = 663;
        scale = PANEL_UNITS / w;
        g.extent_x = w * scale, g.extent_y = h * scale;
    } else {
        panel_window_size(screen_x, x_limit, &x, &w, &h, &g.extent_x, &g.extent_y);
        // A start-up layout with less room makes the window smaller in its
        // own shape; the page keeps its extent in units.
        if (height_limit > 0 && h > height_limit) {
            // A limit of 600 gives w = 600 * 429 / 827 = 311. The position is worked out again
            // because the narrower window can stand closer to the right edge.
            w = height_limit * PANEL_WIDTH / PANEL_HEIGHT;
            h = height_limit;
            x = screen_x - w - 8 < x_limit ? screen_x - w - 8 : x_limit;
        }
    }
    if (!graphics_enabled)
        return;

    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    if (in_root) {
        g.id = glutCreateSubWindow(panel_upcalls.root_window_id(), x, 0, w, h);
    } else {
        glutInitWindowPosition(x, 15);
        glutInitWindowSize(w, h);
        g.id = glutCreateWindow(shm_enabled ? "Quorvane Control Panel (shared memory)" : "Quorvane Control Panel");
        glutCloseFunc(panel_close_callback);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, g.extent_x, 0, g.extent_y, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_CULL_FACE);
    // GLUT ties callbacks and glutGet answers to the current window, here the one just created, so
    // nothing may switch windows until the geometry has been read.
    glutDisplayFunc(draw_control_panel);
    glutReshapeFunc(panel_reshape_callback);
    glutMouseFunc(panel_mouse_callback);
    glutMotionFunc(panel_motion_callback);
    glutKeyboardFunc(panel_keyboard_callback);
    glutSpecialFunc(panel_special_callback);
    g.width = glutGet(GLUT_WINDOW_WIDTH);
    g.height = glutGet(GLUT_WINDOW_HEIGHT);
    g.x = glutGet(GLUT_WINDOW_X);
    g.y = glutGet(GLUT_WINDOW_Y);
    g.units_x = g.extent_x / (g.width > 0 ? g.width : w);
    g.units_y = g.extent_y / (g.height > 0 ? g.height : h);
    panel_reshape_callback(0, 0);
    glutPostRedisplay();
    panel_font = GLUT_BITMAP_HELVETICA_12;
    compile_roller_list(&roller_list_panel);
    panel_roller_list = roller_list_panel;
    store_slot();

    // The page set-up script of the resource folder, 0.2 s later.
    std::string init = std::string("tfunc .2 \"<") + (resource_subdir ? resource_subdir : ".") + "/interface/init.qvs\"";
    execute_command_text(init.c_str());
    panel_set_page(1, 1);
    make_view_current();
    // Has to follow make_view_current: compiled earlier, this list would land in the panel
    // window's context, where panel_draw_in_view could not use it.
    compile_roller_list(&roller_list_view);
    if (panel_to_back)
        glutPushWindow();
}

// ---------------------------------------------------------------------------
// Coordinates, reshape and the aspect rule
// ---------------------------------------------------------------------------

static void rotate_point(double *px, double *py)
{
    if (panel_angle == 0)
        return;
    double cx = panel_geometry.extent_x / 2, cy = panel_geometry.extent_y / 2;
    // Turns by minus panel_angle (radians), the inverse of the glRotated call in
    // draw_control_panel, so a click finds the widget drawn under it. At pi / 2 a point 10 units
    // above the centre maps to 10 units right of it.
    double a = panel_angle, dx = *px - cx, dy = *py - cy;
    *px = cx + cos(a) * dx + sin(a) * dy;
    *py = cy - sin(a) * dx + cos(a) * dy;
    if (sv::Debug >= 1000)
        printf("r");
}

// GLUT counts y down from the top and the page counts up from the bottom, hence height - y. In a
// 428 x 825 window 160 units wide, pixel (214, 0) becomes (80, 308.4) if the page is not rotated.
void panel_pixel_to_units(int x, int y, double *px, double *py)
{
    *px = x * panel_geometry.units_x;
    *py = (panel_geometry.height - y) * panel_geometry.units_y;
    rotate_point(px, py);
}

// open_control_panel_window calls this with zeros: the viewport is then left alone, while the
// geometry is still refreshed, because the sizes come from glutGet and not from the arguments.
static void panel_reshape_callback(int w, int h)
{
    if (panel_in_view)
        return;
    PanelGeometry &g = panel_geometry;
    if (w > 0 && h > 0)
        glViewport(0, 0, w, h);
    g.width = glutGet(GLUT_WINDOW_WIDTH);
    g.height = glutGet(GLUT_WINDOW_HEIGHT);
    g.x = glutGet(GLUT_WINDOW_X);
    g.y = glutGet(GLUT_WINDOW_Y);
    if (g.width > 0)
        g.units_x = g.extent_x / g.width;
    if (g.height > 0)
        g.units_y = g.extent_y / g.height;
    store_slot();
    choose_font_by_width(g.width);
}

// Returns 0 and leaves new_w and new_h untouched when a side is not positive or the shape is
// within about 10 percent of PANEL_ASPECT. 300 x 600 is accepted as it is: r = 2 / 1.9277 = 1.04.
int panel_aspect_size(int w, int h, int *new_w, int *new_h)
{
    if (w <= 0 || h <= 0)
        return 0;
    double r = ((double)h / w) / PANEL_ASPECT;
    if (r >= 0.9090909090909091 && r <= 1.1)
        return 0;
    // Two candidates keep one side each, and the smaller area wins, so the result fits inside the
    // old window. For 400 x 400 they are 400 x 771 and 207 x 400, and the second is taken.
    int w1 = w, h1 = (int)(w * PANEL_ASPECT + 0.5);
    int w2 = (int)(h / PANEL_ASPECT + 0.5), h2 = h;
    if ((double)h2 * w2 < (double)w1 * h1)
        w1 = w2, h1 = h2;
    if (w1 < 40)
        w1 = 40, h1 = 77;
    *new_w = w1, *new_h = h1;
    return 1;
}

// Reached when a left press hits no widget, so a click on an empty part of the page restores the
// window's shape.
void fix_control_panel_aspect()
{
    int t = glutGet(GLUT_ELAPSED_TIME);
    // aspect_fix_time moves on with each call, so the count starts over after a gap of more than
    // 20 seconds between two calls, not 20 seconds after the first.
    if (t - aspect_fix_time > ASPECT_FIX_WINDOW_MS)
        aspect_fix_count = 0;
    ++aspect_fix_count;
    int previous = aspect_fix_time;
    aspect_fix_time = t;
    if (sv::Debug) {
        printf("iii: %d %d %d\n", t, previous, aspect_fix_count);
        if (aspect_fix_count >= 6) {
            printf("Ignoring fix_control_panel_aspect ().\n");
            return;
        }
    }
    int w, h;
    if (!panel_aspect_size(panel_geometry.width, panel_geometry.height, &w, &h))
        return;
    if (sv::Debug)
        printf("Reshaping control panel to (%d, %d).\n", w, h);
    glutSetWindow(panel_geometry.id);
    glutReshapeWindow(w, h);
    make_view_current();
}

// ---------------------------------------------------------------------------
// Display
// ---------------------------------------------------------------------------

void draw_control_panel()
{
    if (!panel_window_exists || !graphics_enabled)
        return;
    glutSetWindow(panel_geometry.id);
    if (glIsEnabled(GL_LIGHTING)) {
        printf("draw_control_panel(): lighting got enabled!!  turning it off...\n");
        glDisable(GL_LIGHTING);
    }
    if (panel_shown && !panel_in_view) {
        PanelGeometry &g = panel_geometry;
        if (g.width != last_drawn_width || g.height != last_drawn_height) {
            panel_mark_buttons_dirty();
            last_drawn_width = g.width, last_drawn_height = g.height;
        }
        // Other windows' code may leave its viewport or projection in this
        // context; the panel sets its own every time.
        glViewport(0, 0, g.width, g.height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, g.extent_x, 0, g.extent_y, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        // Red is in the low byte: 0xFF336699 gives red 0.6, green 0.4, blue 0.2 and alpha 1.
        uint32_t c = panel_colours.bgcolour;
        glClearColor((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
                     ((c >> 24) & 0xFF) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glPushMatrix();
        if (panel_angle != 0) {
            glTranslated(g.extent_x / 2, g.extent_y / 2, 0);
            glRotated(panel_angle * 57.29577951308232, 0, 0, 1);
            glTranslated(-g.extent_x / 2, -g.extent_y / 2, 0);
        }
        panel_draw_widgets();
        glPopMatrix();
        glutSwapBuffers();
    }
    // Needed even when nothing was painted, because glutSetWindow above has already changed the
    // current window.
    make_view_current();
}

// ---------------------------------------------------------------------------
// Mouse and keys
// ---------------------------------------------------------------------------

// A widget's action may change the drawing (a button's line, a drawing
// mode, a slider's value): the view is redrawn at once when it did, as
// after a line typed into the Command Window.
static void redraw_view_if_dirty()
{
    if (panel_upcalls.check_for_dirt)
        panel_upcalls.check_for_dirt();
    if ((sv::dirty || sv::locdirty) && panel_upcalls.redisplay_view)
        panel_upcalls.redisplay_view();
}

static int press_at(double px, double py)
{
    // Set before the hit test, so a press on empty space counts as input too.
    undo_armed = 1;
    frames_since_input = 0;
    if (sv::Debug > 100)
        printf("mouse down at (%.2f, %.2f)\n", px, py);
    PanelWidget *w = panel_widget_at(px, py);
    if (!w)
        return 0;
    panel_press_widget(w, px, py);
    redraw_view_if_dirty();
    return 1;
}

static void panel_mouse_callback(int button, int state, int x, int y)
{
    if (!panel_active)
        return;
    double px, py;
    bool shift = glutGetModifiers() & GLUT_ACTIVE_SHIFT;
    if (button == GLUT_MIDDLE_BUTTON || (button == GLUT_LEFT_BUTTON && shift)) {
        panel_pixel_to_units(x, y, &px, &py);
        if (state == GLUT_UP) {
            char text[64];
            snprintf(text, sizeof text, "x = %.2f, y = %.2f\n", px, py);
            print_message(text);
        }
        glutSetCursor(GLUT_CURSOR_TOP_SIDE);
        return;
    }
    if (button != GLUT_LEFT_BUTTON)
        return;
    panel_pixel_to_units(x, y, &px, &py);
    if (state == GLUT_UP) {
        // There is no hit test on release, so a drag that has left its widget still reaches the
        // code that ends it.
        panel_release_at(px, py);
        redraw_view_if_dirty();
        return;
    }
    if (!press_at(px, py))
        fix_control_panel_aspect();
}

static void panel_motion_callback(int x, int y)
{
    double px, py;
    panel_pixel_to_units(x, y, &px, &py);
    int kind = panel_drag_kind;
    panel_drag_to(px, py);
    if (kind == DRAG_BUTTON && panel_upcalls.redisplay_window)
        panel_upcalls.redisplay_window(1);
    redraw_view_if_dirty();
}

static void panel_keyboard_callback(unsigned char key, int x, int y)
{
    if (panel_drag_kind == DRAG_VALUE_ENTRY) {
        panel_value_entry_key(key);
        redraw_view_if_dirty();
        return;
    }
    if (panel_upcalls.keyboard_callback)
        panel_upcalls.keyboard_callback(key, x, y);
}

static void panel_special_callback(int key, int x, int y)
{
    if (panel_drag_kind == DRAG_VALUE_ENTRY) {
        // Special key codes overlap ASCII: GLUT_KEY_LEFT is 100, the same as 'd'. The offset tells
        // them apart in panel_value_entry_key.
        panel_value_entry_key(key + VALUE_ENTRY_SPECIAL);
        redraw_view_if_dirty();
        return;
    }
    if (panel_upcalls.special_key_callback)
        panel_upcalls.special_key_callback(key, x, y);
}

// `panel off` and `panel on`: the mouse callbacks removed and put back.
void panel_install_mouse(int on)
{
    if (!graphics_enabled || !panel_window_exists)
        return;
    glutSetWindow(panel_geometry.id);
    // GLUT drops a callback set to null. The key callbacks stay in place, so typing still works
    // with the mouse off.
    glutMouseFunc(on ? panel_mouse_callback : nullptr);
    glutMotionFunc(on ? panel_motion_callback : nullptr);
    glutPostRedisplay();
    make_view_current();
}

// ---------------------------------------------------------------------------
// The view-window subwindow
// ---------------------------------------------------------------------------

void panel_set_pixel_size(double w, double h)
{
    // Does for a panel inside the view what panel_reshape_callback does for the window, with the
    // size given by the caller and x and y left alone. A side that rounds to zero keeps its old
    // scale.
    PanelGeometry &g = panel_geometry;
    g.width = round_to_int(w);
    g.height = round_to_int(h);
    if (g.width > 0)
        g.units_x = g.extent_x / g.width;
    if (g.height > 0)
        g.units_y = g.extent_y / g.height;
    store_slot();
    panel_mark_buttons_dirty();
    choose_font_by_width(g.width);
}

void panel_draw_in_view()
{
    // The list name is valid in the view window's context alone, so it is swapped for this drawing
    // and put back for the next draw_control_panel.
    panel_roller_list = roller_list_view;
    panel_draw_widgets();
    panel_roller_list = roller_list_panel;
}

// Expects panel units and does not apply panel_angle. It returns 1 when a press hit a widget, and
// 0 for a miss, a release or another button.
int panel_mouse_at(int button, int state, double px, double py)
{
    if (button != GLUT_LEFT_BUTTON)
        return 0;
    if (state == GLUT_UP) {
        panel_release_at(px, py);
        redraw_view_if_dirty();
        return 0;
    }
    return press_at(px, py);
}

void panel_motion_at(double px, double py)
{
    panel_drag_to(px, py);
    redraw_view_if_dirty();
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

int panel_mask_index(uint32_t mask)
{
    // mask & (mask - 1) clears the lowest set bit, so a nonzero result means several bits: 6 & 5 =
    // 4 gives slot 31, while 0x200 & 0x1FF = 0 goes on to give 9.
    if (mask == 0 || (mask & (mask - 1)))
        return 31;
    int i = 0;
    while (!(mask & 1))
        mask >>= 1, ++i;
    return i;
}

void panel_set_page(uint32_t panel, uint32_t sub)
{
    // Hooks run on a real change of page or subpanel, before current_panel is updated. A hook that
    // calls panel_set_page for the new page would therefore find the old values here and recurse.
    if (panel != current_panel || sub != current_subpanel) {
        if (current_panel != 0 && leave_hook)
            leave_hook(current_panel, current_subpanel);
        if (panel != 0) {
            if (enter_hook)
                enter_hook(panel, sub);
            if (panel_extra_hook)
                panel_extra_hook(panel, sub);
        }
    }
    last_subpanel[panel_mask_index(panel)] = sub;
    current_panel = panel;
    current_subpanel = sub;
    // Rebuilt even when the page is unchanged, so a repeated call picks up widgets added since.
    // The result keeps the order of panel_widgets.
    panel_visible_widgets = panel_visible_widgets_tail = nullptr;
    for (PanelWidget *w = panel_widgets; w; w = w->next) {
        w->next_visible = nullptr;
        if ((w->panel_mask & panel) && (w->subpanel_mask & sub)) {
            if (panel_visible_widgets_tail)
                panel_visible_widgets_tail->next_visible = w;
            else
                panel_visible_widgets = w;
            panel_visible_widgets_tail = w;
        }
    }
    if (panel_window_exists && panel_upcalls.redisplay_window)
        panel_upcalls.redisplay_window(1);
}

void panel_enter(uint32_t panel)
{
    panel_set_page(panel, last_subpanel[panel_mask_index(panel)]);
}

void set_panel_before_draw_hook(PanelDrawHook hook) { before_draw_hook = hook; }
void set_panel_enter_hook(PanelPageHook hook) { enter_hook = hook; }
void set_panel_leave_hook(PanelPageHook hook) { leave_hook = hook; }
void set_panel_extra_hook(PanelPageHook hook) { panel_extra_hook = hook; }

void panel_before_draw(uint32_t panel)
{
    if (before_draw_hook)
        before_draw_hook(panel);
}

// The page names in the order they are tried, with their numbers; TCALC
// is the label of the TC page's tab.
struct PanelName {
    const char *name;
    int number;
};
static const PanelName panel_names[] = {
    {"MAIN", 0},    {"4D", 1},      {"SKETCH", 2},  {"SURF", 3},    {"DISP", 4},    {"VIEW", 5},
    {"BROKEN", 6},  {"EDIT", 7},    {"DEMOA", 8},   {"TC", 14},     {"TANGLE", 14}, {"TCALC", 14},
    {"PAINT", 10},  {"DEMOB", 11},  {"DYNA", 12},   {"BENCH", 13},  {"TSOLVE", 9},  {"NEXALON", 9},
    {"LORENZ", 15}, {"CAT", 16},    {"PCOMP", 17},  {"bfacf", 18},  {"CONS", 19},   {"map", 20},
    {"EXPORT", 21}, {"COMP", 22},   {"CELTIC", 23},
};

// Returns 0 after a complaint when no name fits. A null word or one made of digits returns 1
// without touching *number, so the caller has to set it beforehand and convert digits itself. "4D"
// is not all digits and goes on to the table.
int panel_number_from_name(const char *word, int *number)
{
    if (!word)
        return 1;
    bool digits = word[0] != '\0';
    for (const char *p = word; *p; ++p)
        if (*p < '0' || *p > '9')
            digits = false;
    if (digits)
        return 1;
    // The first match wins, so table order decides when a word fits several names.
    for (const PanelName &n : panel_names)
        if (match_prefix_ci(word, n.name)) {
            *number = n.number;
            return 1;
        }
    *number = 0;
    complain_s("!Unknown control panel `%s'", word);
    return 0;
}

// ---------------------------------------------------------------------------
// Tab rows
// ---------------------------------------------------------------------------

// Pages whose tab row 1 is in front, and those of row 2.  DISP, VIEW and
// COMP (pages 4, 5 and 22) have no tab of their own; they show the rows
// with row 1 in front, so that a click leads back from them.
static const uint32_t ROW1_PAGES = 0x3EF545 | 1u << 4 | 1u << 5 | 1u << 22;
// Bits 1, 3, 7, 9, 11, 16 and 23, the pages of tab_row2 by their numbers in panel_names. The two
// masks share no bit and together cover pages 0 to 23, so each of these pages gets one
// arrangement.
static const uint32_t ROW2_PAGES = 0x810A8A;

struct TabEntry {
    const char *label;
    int page;
};
static const TabEntry tab_row1[] = {{"Main", PAGE_MAIN},     {"Dyna", PAGE_DYNA},     {"Sketch", PAGE_SKETCH},
                                    {"Cons", PAGE_CONS},     {"Export", PAGE_EXPORT}, {"TCalc", PAGE_TC},
                                    {"DemoA", PAGE_DEMOA}};
static const TabEntry tab_row2[] = {{"Edit", PAGE_EDIT},     {"Surf", PAGE_SURF}, {"Celtic", PAGE_CELTIC},
                                    {"Cat", PAGE_CAT},       {"4D", PAGE_4D},     {"Nexalon", PAGE_NEXALON},
                                    {"DemoB", PAGE_DEMOB}};

static void tab_pressed(uint32_t mask)
{
    panel_enter(mask);
}

void panel_build_tab_rows()
{
    // Has to run after the extent is known. With W = 160 a tab is 160 / 7 = 22.86 wide and 0.875 *
    // 22.86 / 2 = 10 high, so the rows take the top 20 units.
    double W = panel_geometry.extent_x, H = panel_geometry.extent_y;
    double w = W / 7, h = 0.875 * w * 0.5;
    double lower = H - 2 * h, upper = H - h;
    for (int i = 0; i < 7; ++i) {
        uint32_t m1 = page_mask(tab_row1[i].page), m2 = page_mask(tab_row2[i].page);
        double x = i * w;
        // Each label is registered twice, once per arrangement, and the page masks choose between
        // them. The front row takes the lower position: tab_row1 on ROW1_PAGES, tab_row2 on
        // ROW2_PAGES.
        panel_tab(nullptr, tab_pressed, m1, tab_row1[i].label, nullptr, panel_colours.label, ROW1_PAGES, x, lower, w,
                  h);
        panel_tab(nullptr, tab_pressed, m1, tab_row1[i].label, nullptr, panel_colours.label, ROW2_PAGES, x, upper, w,
                  h);
        panel_tab(nullptr, tab_pressed, m2, tab_row2[i].label, nullptr, panel_colours.label, ROW2_PAGES, x, lower, w,
                  h);
        panel_tab(nullptr, tab_pressed, m2, tab_row2[i].label, nullptr, panel_colours.label, ROW1_PAGES, x, upper, w,
                  h);
    }
}
