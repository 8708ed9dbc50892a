// The equation box (interaction mode 18): the picture equation of a
// solution in the four quadrants of the view window, its titles and
// annotations, and the quadrant a `get` line brings into the view (see
// nexalon.h).
//
// The on-screen strings ("Get" and the texts) belong to the extras'
// `nstring` command: this module sends it the lines that place them, draws
// them over the quadrants, highlights the clickable one under the pointer
// and runs its line when it is clicked.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/common.h"
#include "construct/tangles.h"
#include "extras/extras.h"
#include "model/extents.h"
#include "model/drawing_state.h"
#include "model/history.h"
#include "model/snapshot.h"
#include "physics/upcalls.h"
#include "tools/nexalon.h"
#include "tools/upcalls.h"
#include "tools/tools.h"

double eqbox_view[3] = {0.35, 0, 0};
int eqbox_lines = 0;
// The Dyna page's " auto set" box and " radius" slider.
int nexalon_auto_radius = 1;
double nexalon_sphere_radius = 2.0;

static const char *const snapshot_names[4] = {".ul", ".ur", ".ll", ".lr"};
static Vector quadrant_centre[4];
static double quadrant_radius[4];

// The placement state of the strings.
static int next_string = 0;
static int title_y = -20;
static int upper_y = 20;
static int lower_y = 20;
static int gets_printed = 0;
int eqbox_own_links = 0;

static void eqbox_forget_strings();

void eqbox_reset_placement()
{
    next_string = 0;
    title_y = -20;
    upper_y = 20;
    lower_y = 20;
    eqbox_lines = 0;
    eqbox_forget_strings();
}

static void run_line(const std::string &line)
{
    execute_command_text(line.c_str());
}

// Builds the tangle of the calculator string into the link and keeps it as
// the quadrant's snapshot with its ball.
static void build_quadrant(int quadrant, const char *text)
{
    // Tangles left on the calculator's stack (a string whose template is
    // not installed leaves its operands there) belong to the picture this
    // solve replaces: freed, so repeated solves keep no memory.
    clear_tangle_stack();
    std::string line = std::string("tangle ") + text;
    run_line(line);
    quadrant_centre[quadrant] = template_circle_centre;
    quadrant_radius[quadrant] = template_circle_radius;
    snapshot_save(snapshot_names[quadrant]);
}

static std::string quoted(const char *text)
{
    return std::string("\"") + text + "\"";
}

void tsolver_eqbox(const char *left_text, const char *right_text)
{
    int row = eqbox_lines++;
    if (row > 1)
        return;
    // The words live in the split line, which the `tangle' lines overwrite.
    std::string left_copy = left_text, right_copy = right_text;
    const char *left = left_copy.c_str(), *right = right_copy.c_str();
    int was_silent = sv::silent;
    sv::silent = 1;
    ++eqbox_own_links;
    build_quadrant(row * 2, left);
    build_quadrant(row * 2 + 1, right);
    --eqbox_own_links;
    sv::silent = was_silent;
    char line[256];
    const char *place = row == 0 ? "cm+" : "+";
    int y = row == 0 ? upper_y : lower_y;
    const char *gets[2][2] = {{"tsolver get ul", "tsolver get ur"}, {"tsolver get ll", "tsolver get lr"}};
    snprintf(line, sizeof line, "nstring +30 %s%d %s %d %s", place, y, quoted("Get").c_str(), next_string++,
             quoted(gets[row][0]).c_str());
    run_line(line);
    snprintf(line, sizeof line, "nstring -50 %s%d %s %d %s", place, y, quoted("Get").c_str(), next_string++,
             quoted(gets[row][1]).c_str());
    run_line(line);
}

void tsolver_text(const char *text)
{
    char line[700];
    std::string t = quoted(text);
    switch (eqbox_lines) {
    case 0:
        snprintf(line, sizeof line, "nstring cm %d %s %d", title_y, t.c_str(), next_string++);
        title_y -= 20;
        break;
    case 1:
        snprintf(line, sizeof line, "nstring cm cm+%d %s %d", upper_y, t.c_str(), next_string++);
        upper_y += 20;
        break;
    case 2:
        snprintf(line, sizeof line, "nstring cm +%d %s %d", lower_y, t.c_str(), next_string++);
        lower_y += 20;
        break;
    default:
        return;
    }
    run_line(line);
}

void tsolver_get_quadrant(int quadrant)
{
    if (tsolver.solution_count == 0) {
        complain("!Nothing to get.");
        return;
    }
    if (quadrant == 0 || quadrant == 2) {
        if (UtilitySphere *s = physics_upcalls.utility_sphere) {
            s->centre = quadrant_centre[quadrant];
            s->radius = tsolver.tsolver_flavour == 2 || nexalon_auto_radius ? quadrant_radius[quadrant]
                                                                            : nexalon_sphere_radius;
        }
        run_line("sphere on");
    } else
        run_line("sphere off");
    ++eqbox_own_links;
    run_line(std::string("load \\") + snapshot_names[quadrant]);
    --eqbox_own_links;
    tools_set_interaction_mode(TOOLS_MODE_VIEWING);
    run_line("panel set nexalon 1");
    execute_program_line("spec -vwt");
    run_line("txt init");
    run_line("select init");
    history_save_knot();
    if (gets_printed < 4) {
        ++gets_printed;
        print_message("\n\nMore options to control the dynamics can be found on the `Dyna' panel.\n\n");
    }
}

// ---------------------------------------------------------------------------
// Mode 18: drawing and the mouse
// ---------------------------------------------------------------------------

static GLuint ring_list = 0;

static void draw_ring(const Vector &centre, double radius)
{
    if (!ring_list) {
        ring_list = glGenLists(1);
        glNewList(ring_list, GL_COMPILE);
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k < 34; ++k) {
            double t = 2 * M_PI * k / 33;
            glVertex3d(cos(t), sin(t), 0);
            glVertex3d(20.0 / 19 * cos(t), 20.0 / 19 * sin(t), 0);
        }
        glEnd();
        glEndList();
    }
    glPushMatrix();
    glTranslated(centre.x, centre.y, centre.z);
    glScaled(radius, radius, radius);
    glCallList(ring_list);
    glPopMatrix();
}

// The factor (at most 1) by which the box of the link, drawn with the
// matrices in force, must shrink about its middle to lie inside the
// viewport in use, with a margin.
static double quarter_fit(const Vector &top, const Vector &bottom, const Vector &mid)
{
    GLdouble model[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    auto ndc = [&](double x, double y, double z, double *nx, double *ny) {
        double e[4], c[4];
        for (int r = 0; r < 4; ++r)
            e[r] = model[r] * x + model[4 + r] * y + model[8 + r] * z + model[12 + r];
        for (int r = 0; r < 4; ++r)
            c[r] = projection[r] * e[0] + projection[4 + r] * e[1] + projection[8 + r] * e[2] +
                   projection[12 + r] * e[3];
        if (c[3] <= 0)
            return false;
        *nx = c[0] / c[3];
        *ny = c[1] / c[3];
        return true;
    };
    double cx = 0, cy = 0;
    if (!ndc(mid.x, mid.y, mid.z, &cx, &cy))
        return 1;
    double fit = 1;
    const double margin = 0.95;
    for (int i = 0; i < 8; ++i) {
        const double x = i & 1 ? top.x : bottom.x, y = i & 2 ? top.y : bottom.y, z = i & 4 ? top.z : bottom.z;
        double nx = 0, ny = 0;
        if (!ndc(x, y, z, &nx, &ny))
            continue;
        // The middle stays where it is drawn: the far side sets the room.
        const double dx = std::fabs(nx - cx), dy = std::fabs(ny - cy);
        const double room_x = margin - std::fabs(cx), room_y = margin - std::fabs(cy);
        if (dx > room_x && room_x > 0)
            fit = std::min(fit, room_x / dx);
        if (dy > room_y && room_y > 0)
            fit = std::min(fit, room_y / dy);
    }
    return fit;
}

void eqbox_display_function()
{
    // The quadrants are drawn by loading their links in turn, so the last
    // one drawn, the upper right, stays the current link.  (A load or a
    // construction of the user's ends the box first: tsolver_link_replaced.)
    int was_silent = sv::silent;
    sv::silent = 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int w = tools_view_width(), h = tools_view_height();
    // Lower left, upper left, lower right, upper right.
    static const int order[4] = {2, 0, 3, 1};
    bool ring = true;
    for (int quadrant : order) {
        if (quadrant == 0)
            ring = true;
        int x = quadrant == 0 || quadrant == 2 ? 0 : w / 2;
        int y = quadrant == 0 || quadrant == 1 ? h / 2 : 0;
        glViewport(x, y, w / 2, h / 2);
        if (!snapshot_exists(snapshot_names[quadrant]))
            continue;
        snapshot_load_replace(snapshot_names[quadrant]);
        glPushMatrix();
        // The setting `scale' scales the picture as it scales the view (the
        // box's own scale times scale / 0.35, its initial value), and a
        // quadrant's link that would run out of its quarter (a wide tangle
        // on the left ran out of the window) is made smaller about its
        // middle until it fits.
        // The trackball's drags move (middle button), scale (right) and turn
        // (left) the four quadrants' view alike: the box's own translation
        // and scale, and the view's rotation about each link's middle.
        const double k = eqbox_view[0] * (sv::scale > 0 ? sv::scale / 0.35 : 1.0);
        glTranslated(eqbox_view[1], eqbox_view[2], 0);
        glScaled(k, k, k);
        Vector top, bottom;
        get_bounding_box(&top, &bottom);
        if (quadrant == 0 || quadrant == 2) {
            // The ring about the tangle's ball is drawn there too.
            const Vector &c = quadrant_centre[quadrant];
            const double r = quadrant_radius[quadrant];
            top.x = std::max(top.x, c.x + r), top.y = std::max(top.y, c.y + r);
            bottom.x = std::min(bottom.x, c.x - r), bottom.y = std::min(bottom.y, c.y - r);
        }
        const Vector mid = {(top.x + bottom.x) / 2, (top.y + bottom.y) / 2, (top.z + bottom.z) / 2};
        glTranslated(mid.x, mid.y, mid.z);
        glMultMatrixd(view_rotation);
        glTranslated(-mid.x, -mid.y, -mid.z);
        const double fit = quarter_fit(top, bottom, mid);
        if (fit < 1) {
            glTranslated(mid.x, mid.y, mid.z);
            glScaled(fit, fit, fit);
            glTranslated(-mid.x, -mid.y, -mid.z);
        }
        if (tools_upcalls.draw_knot)
            tools_upcalls.draw_knot();
        if (ring && (quadrant == 0 || quadrant == 2)) {
            ring = false;
            draw_ring(quadrant_centre[quadrant], quadrant_radius[quadrant]);
        }
        // The cells draw the specials without the readout line, so they
        // close the specials' lighting group themselves.
        draw_specials();
        specials_end_pass();
        glPopMatrix();
        glEnable(GL_LIGHTING);
    }
    // The titles, annotations and "Get" strings over the whole window, at
    // the camera-space points `nstring' placed them on.
    glViewport(0, 0, w, h);
    glDisable(GL_LIGHTING);
    draw_strings(1);
    glEnable(GL_LIGHTING);
    sv::silent = was_silent;
    glutSwapBuffers();
}

// The clickable string pressed (highlight 2 while the pointer is on it, 3
// while off), the one under the pointer and the one highlighted last
// (slots of the on-screen strings, -1 none).
static int pressed_string = -1;
static int string_under_pointer = -1;
static int highlighted_string = -1;

static void eqbox_forget_strings()
{
    pressed_string = string_under_pointer = highlighted_string = -1;
}

static void set_highlight(int slot, int style)
{
    if (slot >= 0 && slot < STRING_SLOTS)
        onscreen_strings[slot].style = style;
}

void eqbox_mouse(int button, int state, int x, int y)
{
    if (state == GLUT_DOWN) {
        string_under_pointer = find_string_at(x, y);
        if (string_under_pointer >= 0) {
            pressed_string = string_under_pointer;
            set_highlight(pressed_string, 2);
            tools_redisplay_view();
            return;
        }
        if (tools_upcalls.trackball_drag_kind)
            *tools_upcalls.trackball_drag_kind = TOOLS_TRACKBALL_SCALE;
        TOOLS_UPCALL(set_view_cursor, GLUT_CURSOR_LEFT_RIGHT);
        TOOLS_UPCALL(trackball_mouse_basic, button, state, x, y);
        return;
    }
    TOOLS_UPCALL(set_cursor_mode, 0);
    const int pressed = pressed_string, under = find_string_at(x, y);
    pressed_string = string_under_pointer = -1;
    if (pressed >= 0 && pressed == under) {
        set_highlight(pressed, 0);
        if (highlighted_string == pressed)
            highlighted_string = -1;
        tools_redisplay_view();
        // The line may leave the box (`tsolver get') or place new strings.
        // The Command Window then shows the prompt again, as after a
        // typed line.
        run_string_tag(pressed);
        TOOLS_UPCALL(show_command_prompt);
    }
}

void eqbox_motion(int x, int y)
{
    if (pressed_string < 0) {
        TOOLS_UPCALL(trackball_motion_callback, x, y);
        return;
    }
    string_under_pointer = find_string_at(x, y);
    set_highlight(pressed_string, string_under_pointer == pressed_string ? 2 : 3);
    tools_redisplay_view();
}

void eqbox_passive_motion(int x, int y)
{
    string_under_pointer = find_string_at(x, y);
    if (string_under_pointer != highlighted_string) {
        tools_redisplay_view();
        set_highlight(highlighted_string, 0);
    }
    set_highlight(string_under_pointer, 1);
    pressed_string = -1;
    highlighted_string = string_under_pointer;
}
