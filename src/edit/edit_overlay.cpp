// Hover help and the edit overlay (see edit_overlay.h for the layout).
//
// Every routine here draws only; the one exception is nothing: the link
// is never changed.  The geometry (wire markers, fans, handles) is drawn
// only while GL is up; the text lines always go to overlay_text_sink, so
// that they can be read without a window.
#include <GL/freeglut.h>
#include <cmath>
#include <cstdio>

#include "edit/edit.h"
#include "edit/upcalls.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/upcalls.h"

// Draws the markers and text lines that show what a click or drag will do. draw_edit_overlay is
// the entry: it resets the text positions, turns lighting off where needed, checks that the hover
// target still exists and calls edit_hover_drawer, which set_edit_hover_drawer chose from
// edit_action. Since that check is made there, several drawers index the beads by hover_index
// without a test of their own. They read the hover, drag and join state kept by the mouse code,
// and their text stacks through draw_help_line and draw_info_line.
void (*edit_hover_drawer)() = hover_help_move;
// y of the next line of each sort, counted upwards in the window. Writing a line lowers it by
// OVERLAY_LINE_STEP, so both have to be reset for each pass.
double info_line_y = 0, help_line_y = HELP_LINE_TOP;

// Shown flags of edit_show_flags.
constexpr int SHOW_HELP = 1;
constexpr int SHOW_LENGTH = 2;
constexpr int SHOW_POSITION = 4;
constexpr int SHOW_HANDLES = 8;
// The edge angle lies between the two edges at a bead, 180 degrees when straight; the turning
// angle is its supplement, 0 when straight.
constexpr int SHOW_EDGE_ANGLE = 16;
constexpr int SHOW_TURNING_ANGLE = 32;
// The sphere special's bit of special_mode.
constexpr int SPECIAL_SPHERE = 0x400;
// Pixels from the sphere's rim to its handles.
constexpr double SPHERE_HANDLE_OFFSET = 30;
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

static bool gl_up()
{
    return edit_upcalls.gl_ready && edit_upcalls.gl_ready();
}

static void view_size(int *w, int *h)
{
    *w = *h = 0;
    if (edit_upcalls.view_window_size)
        edit_upcalls.view_window_size(w, h);
}

static bool panel_is_edit_page()
{
    return model_upcalls.current_panel && *model_upcalls.current_panel == EDIT_PANEL_MASK;
}

// Draws a line at a window point and depth (unprojected to the world).
static void draw_text_at_window(const char *text, double x, double y, double depth)
{
    if (!gl_up() || !edit_upcalls.unproject_point || !edit_upcalls.draw_label_text)
        return;
    // Unprojecting the same window point at each draw keeps the text in place on the screen while
    // the link turns.
    const Vector window{x, y, depth};
    Vector world;
    edit_upcalls.unproject_point(&world, &window);
    edit_upcalls.draw_label_text(1, 0, text, world.x, world.y, world.z);
}

static void draw_overlay_text(int kind, const char *text, double x, double y)
{
    if (!gl_up())
        return;
    if (kind == OVERLAY_HELP_LINE) {
        glColor3d(1.0, 0.9, 0.8);
        draw_text_at_window(text, x, y, 0.1);
    } else {
        glColor3d(1.0, 0.8, 0.6);
        draw_text_at_window(text, x, y, 0.5);
    }
}

// Every line passes through this pointer, so replacing it captures the text with its position; the
// default draws it, or does nothing while GL is down.
void (*overlay_text_sink)(int kind, const char *text, double x, double y) = draw_overlay_text;

void draw_help_line(const char *text)
{
    // A suppressed line must not lower help_line_y, hence the return before anything else.
    if (!(edit_show_flags & SHOW_HELP))
        return;
    int w, h;
    view_size(&w, &h);
    // The line is centred: 300 pixels of text in a window of 800 start at x = 250. Without GL the
    // width counts as 0 and x is the middle.
    const int width = gl_up() && edit_upcalls.text_width ? edit_upcalls.text_width(text) : 0;
    overlay_text_sink(OVERLAY_HELP_LINE, text, (w - width) / 2.0, help_line_y);
    help_line_y -= OVERLAY_LINE_STEP;
}

void draw_info_line(const char *text)
{
    overlay_text_sink(OVERLAY_INFO_LINE, text, INFO_LINE_X, info_line_y);
    info_line_y -= OVERLAY_LINE_STEP;
}

// ---------------------------------------------------------------------------
// Markers
// ---------------------------------------------------------------------------

static double marker_size()
{
    // With beads shown the marker is twice the bead radius; otherwise it is the larger of the
    // tube's diameter and the bead radius. A tube radius of 0.1 and a bead radius of 0.3 give 0.6
    // with beads and 0.3 without.
    if (knot_drawing_mode & DRAW_BEADS)
        return 2 * sv::bead_radius;
    return std::fmax(2 * sv::cyl_rad, sv::bead_radius);
}

static void wire_solid_at(void (*solid)(), const Vector &at, double size, double r, double g, double b)
{
    if (!gl_up())
        return;
    glColor3d(r, g, b);
    // The push and pop confine the shift and scale to this marker. The colour is not put back, so
    // lines drawn afterwards may inherit it.
    glPushMatrix();
    glTranslated(at.x, at.y, at.z);
    glScaled(size, size, size);
    solid();
    glPopMatrix();
}

static void wire_icosahedron(const Vector &at, double size, double r, double g, double b)
{
    wire_solid_at(glutWireIcosahedron, at, size, r, g, b);
}

static void wire_cube_solid()
{
    // An edge of 2 reaches 1 from the centre to a face, so size compares with that of the
    // icosahedron, whose radius is 1.
    glutWireCube(2.0);
}

static void line_between(const Vector &a, const Vector &b, const double *ca, const double *cb)
{
    if (!gl_up())
        return;
    glBegin(GL_LINES);
    glColor3dv(ca);
    glVertex3d(a.x, a.y, a.z);
    glColor3dv(cb);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
}

static void wire_cylinder(int bead, double radius, double r, double g, double b)
{
    if (!gl_up() || !edit_upcalls.draw_wire_cylinder)
        return;
    glColor3d(r, g, b);
    edit_upcalls.draw_wire_cylinder(&bead_positions[bead], &bead_positions[bead_next[bead]], radius);
}

static Vector cylinder_midpoint(int bead)
{
    Vector m;
    midpoint_vector(&m, &bead_positions[bead], &bead_positions[bead_next[bead]]);
    return m;
}

static Vector reference_point()
{
    // For beads and cylinders only: a handle's hover_index is a component number and must not be
    // used as a bead here.
    return hover_kind == HOVER_CYLINDER ? cylinder_midpoint(hover_index) : bead_positions[hover_index];
}

static const double RED[3] = {1, 0, 0}, YELLOW[3] = {1, 1, 0}, GREEN[3] = {0, 1, 0};

// The dragged bead in red and, in edit mode proper, the target in yellow
// joined to it; the target is drawn by the routine given.
static void draw_drag_in_progress(double size, bool target_cube)
{
    const Vector &bead = bead_positions[drag_bead];
    wire_icosahedron(bead, size, 1, 0, 0);
    // The edit callbacks can also be installed without edit mode, by set_edit_callbacks; the red
    // bead is then drawn alone.
    if (!edit_mode_on)
        return;
    const Vector &target = bead_positions[bead_capacity];
    if (target_cube)
        wire_solid_at(wire_cube_solid, target, size, 1, 1, 0);
    else
        wire_icosahedron(target, size, 1, 1, 0);
    line_between(target, bead, YELLOW, RED);
}

// ---------------------------------------------------------------------------
// Pieces shared by the drawers
// ---------------------------------------------------------------------------

static void draw_join_hint()
{
    // A candidate may outlast a change to the link, so both indices are checked against the
    // current bead_count, not just for -1.
    if (join_candidate[0] < 0 || join_candidate[1] < 0 || join_candidate[0] >= bead_count ||
        join_candidate[1] >= bead_count)
        return;
    draw_help_line("Release mouse to join beads.");
    const Vector &a = bead_positions[join_candidate[0]], &b = bead_positions[join_candidate[1]];
    line_between(a, b, GREEN, GREEN);
    // marker_size is at most twice the larger radius, so 2.4 times puts the green marker outside a
    // hover marker on the same bead.
    const double size = 2.4 * std::fmax(sv::cyl_rad, sv::bead_radius);
    wire_icosahedron(a, size, 0, 1, 0);
    wire_icosahedron(b, size, 0, 1, 0);
}

static void draw_cylinder_length()
{
    if (hover_kind != HOVER_CYLINDER || !(edit_show_flags & SHOW_LENGTH))
        return;
    char text[80];
    snprintf(text, sizeof text, "length = %.3f",
             distance_vector(&bead_positions[hover_index], &bead_positions[bead_next[hover_index]]));
    draw_info_line(text);
}

static void unit_towards(Vector *out, const Vector &from, const Vector &to)
{
    Vector d;
    sub_vector(&d, &to, &from);
    normalize_vector(out, &d);
}

static void draw_bead_angles()
{
    if (hover_kind != HOVER_BEAD || bead_is_open_end(hover_index))
        return;
    if (!(edit_show_flags & (SHOW_EDGE_ANGLE | SHOW_TURNING_ANGLE)))
        return;
    const Vector &p = bead_positions[hover_index];
    Vector a, b;
    unit_towards(&a, p, bead_positions[bead_prev[hover_index]]);
    unit_towards(&b, p, bead_positions[bead_next[hover_index]]);
    char text[80];
    // Rounding can push the dot product of unit vectors just past 1 or -1, where acos gives NaN.
    // Both a and b point away from the bead, so a cosine of 0.5 means an edge angle of 60 degrees
    // and a turning angle of acos(-0.5), 120 degrees.
    const double cosine = std::fmax(-1.0, std::fmin(1.0, dot_vector(&a, &b)));
    if (edit_show_flags & SHOW_EDGE_ANGLE) {
        snprintf(text, sizeof text, "edge angle = %.3f deg", std::acos(cosine) * RADIANS_TO_DEGREES);
        draw_info_line(text);
        if (gl_up()) {
            glColor3d(1, 0, 0);
            // The fan takes arrays of three doubles, so passing &p.x relies on x, y and z lying in
            // a row in Vector.
            draw_angle_fan(1.0, &p.x, &a.x, &b.x);
        }
    }
    if (edit_show_flags & SHOW_TURNING_ANGLE) {
        snprintf(text, sizeof text, "turning angle = %.3f deg", std::acos(-cosine) * RADIANS_TO_DEGREES);
        draw_info_line(text);
        Vector back;
        // -a is the direction of travel into the bead, so this fan spans the turn from there to
        // the outgoing edge.
        negate_vector(&back, &a);
        if (gl_up()) {
            glColor3d(0, 1, 0);
            draw_angle_fan(1.0, &p.x, &back.x, &b.x);
        }
    }
}

// Fills the sector from direction a to direction b around centre. Both must be unit vectors, since
// their dot product serves as the cosine and as the length of b along a.
void draw_angle_fan(double radius, const double *centre, const double *a, const double *b)
{
    const Vector va{a[0], a[1], a[2]}, vb{b[0], b[1], b[2]};
    const double theta = std::acos(std::fmax(-1.0, std::fmin(1.0, dot_vector(&va, &vb))));
    // A right angle gives int(16.02) = 16 slices, about 5.6 degrees apiece. The minimum of 2 keeps
    // the division by slices off zero for tiny angles.
    const int slices = std::max(2, (int)(10.2 * theta));
    // e1 = a, e2 = the unit part of b perpendicular to a: the fan's plane.
    Vector e2, along;
    mult_vector(&along, &va, dot_vector(&va, &vb));
    sub_vector(&e2, &vb, &along);
    // With a and b parallel nothing of b is left to normalize; e2 stays zero and the fan collapses
    // onto the line of a.
    if (length_vector(&e2) > 0)
        normalize_vector(&e2, &e2);
    if (!gl_up())
        return;
    // The fan has to be visible from both sides, so culling goes off; GL_POLYGON_BIT covers that
    // switch and the pop restores it.
    glPushAttrib(GL_POLYGON_BIT);
    glDisable(GL_CULL_FACE);
    glBegin(GL_TRIANGLE_FAN);
    glNormal3d(0, 0, 1);
    glVertex3dv(centre);
    // The end is included, as a fan of slices triangles needs slices + 1 rim points, from a to b.
    for (int k = 0; k <= slices; ++k) {
        const double t = theta * k / slices, c = std::cos(t) * radius, s = std::sin(t) * radius;
        glVertex3d(centre[0] + c * va.x + s * e2.x, centre[1] + c * va.y + s * e2.y, centre[2] + c * va.z + s * e2.z);
    }
    glEnd();
    glPopAttrib();
}

// ---------------------------------------------------------------------------
// The drawers
// ---------------------------------------------------------------------------

void hover_help_move()
{
    const double s = marker_size();
    // hover_index is a component number for a handle, so this case returns before the code below
    // that takes it for a bead.
    if (hover_kind == HOVER_HANDLE) {
        if (hover_index >= 0 && hover_index < component_count &&
            (component_table[hover_index].flags & COMPONENT_SELECTED))
            draw_help_line("Click to unselect this component.");
        else
            draw_help_line("Click to select this component.");
        return;
    }
    if (hover_kind == HOVER_BEAD) {
        if (drag_bead >= 0 && drag_bead < bead_count)
            draw_drag_in_progress(s, false);
        else
            wire_icosahedron(bead_positions[hover_index], s, 1.0, 0.8, 0.5);
    } else if (hover_kind == HOVER_CYLINDER)
        wire_cylinder(hover_index, std::fmax(2 * sv::cyl_rad, sv::bead_radius), 0, 1, 1);
    else
        return;
    const Vector ref = reference_point();
    if (edit_show_flags & SHOW_POSITION) {
        char text[200];
        snprintf(text, sizeof text, "%d: x = %.3f, y = %.3f, z = %.3f, r = %.3f", hover_index, ref.x, ref.y, ref.z,
                 length_vector(&ref));
        draw_info_line(text);
        snprintf(text, sizeof text, "component #%d", component_of_bead(hover_index));
        draw_info_line(text);
        if (region_drag_active) {
            Vector d;
            sub_vector(&d, &ref, &region_grab_point);
            snprintf(text, sizeof text, "dx = %.3f,  dy = %.3f, dz = %.3f, dr = %.3f", d.x, d.y, d.z,
                     length_vector(&d));
            draw_info_line(text);
        }
    }
    draw_join_hint();
    draw_cylinder_length();
    if (edit_action == EDIT_MOVE) {
        draw_bead_angles();
        draw_help_line(edit_mouse_released ? "Click to move" : "Move to new position (may change knot type)");
    } else if (edit_action == EDIT_LENGTH && hover_kind == HOVER_CYLINDER)
        draw_help_line(edit_mouse_released ? "Click to change cylinder length"
                                           : "Mouse left to reduce length, mouse right to increase");
}

// A red X facing the viewer, 0.2 nearer than the point, turned 45 degrees.
static void draw_red_cross(const Vector &at)
{
    if (!gl_up())
        return;
    // half is half a bar's length and width half its thickness, so a bar is 20 times as long as it
    // is thick.
    const double half = 3 * std::fmax(sv::bead_radius, sv::cyl_rad), width = 0.05 * half;
    // Rows of view_rotation: the screen's x, y and z in knot space.
    const Vector sx{view_rotation[0], view_rotation[4], view_rotation[8]};
    const Vector sy{view_rotation[1], view_rotation[5], view_rotation[9]};
    const Vector sz{view_rotation[2], view_rotation[6], view_rotation[10]};
    Vector centre = at;
    centre.x += 0.2 * sz.x, centre.y += 0.2 * sz.y, centre.z += 0.2 * sz.z;
    glColor3d(1, 0, 0);
    for (int bar = 0; bar < 2; ++bar) {
        const double angle = (bar ? 135.0 : 45.0) / RADIANS_TO_DEGREES;
        // along runs down the bar and across is that direction turned by 90 degrees. Both lie in
        // the screen plane, so the X faces the viewer however the link is turned.
        const double c = std::cos(angle), s = std::sin(angle);
        Vector along{c * sx.x + s * sy.x, c * sx.y + s * sy.y, c * sx.z + s * sy.z};
        Vector across{-s * sx.x + c * sy.x, -s * sx.y + c * sy.y, -s * sx.z + c * sy.z};
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            // k walks round the rectangle: (-,-), (+,-), (+,+), (-,+). Another order would make
            // the quad cross itself.
            const double u = (k == 0 || k == 3) ? -half : half, v = (k < 2) ? -width : width;
            glVertex3d(centre.x + u * along.x + v * across.x, centre.y + u * along.y + v * across.y,
                       centre.z + u * along.z + v * across.z);
        }
        glEnd();
    }
}

void hover_help_cut_delete()
{
    if (hover_kind == HOVER_BEAD) {
        wire_icosahedron(bead_positions[hover_index], 2 * sv::bead_radius, 1.0, 0.6, 0.0);
        draw_help_line(edit_mouse_released ? "Click to delete bead" : "Release button to delete bead");
        draw_red_cross(bead_positions[hover_index]);
    } else if (hover_kind == HOVER_CYLINDER) {
        wire_cylinder(hover_index, 2 * sv::cyl_rad, 1.0, 0.6, 0.0);
        draw_help_line(edit_mouse_released ? "Click to cut string" : "Release button to cut string");
        draw_red_cross(cylinder_midpoint(hover_index));
    }
}

void hover_help_split()
{
    if (hover_kind != HOVER_CYLINDER)
        return;
    draw_help_line("Click to split cylinder");
    const double r = std::fmax(2 * sv::cyl_rad, sv::bead_radius);
    wire_cylinder(hover_index, r, 1, 1, 0);
    wire_icosahedron(cylinder_midpoint(hover_index), r, 1, 1, 0);
    draw_cylinder_length();
}

void hover_help_add_loop()
{
    if (hover_kind != HOVER_BEAD && hover_kind != HOVER_CYLINDER)
        return;
    Vector u, v, centre;
    double radius;
    int count;
    // add_loop_at_press calls the same routine with the press pair, so a change to the loop
    // settings shows in the preview and in the edit alike.
    add_loop_geometry(&u, &v, &centre, &radius, &count, hover_kind, hover_index);
    if (gl_up() && count > 0) {
        glColor3d(0.2, 1.0, 0.2);
        Vector previous{};
        // k = count repeats the first point to close the polygon; it gets an edge but no second
        // marker.
        for (int k = 0; k <= count; ++k) {
            const double a = 2 * M_PI * k / count, c = radius * std::cos(a), s = radius * std::sin(a);
            const Vector p{centre.x + c * u.x + s * v.x, centre.y + c * u.y + s * v.y, centre.z + c * u.z + s * v.z};
            if (k < count)
                wire_icosahedron(p, sv::bead_radius, 0.2, 1.0, 0.2);
            if (k > 0) {
                glBegin(GL_LINES);
                glVertex3d(previous.x, previous.y, previous.z);
                glVertex3d(p.x, p.y, p.z);
                glVertex3d(p.x, p.y, p.z);
                glVertex3d(centre.x, centre.y, centre.z);
                glEnd();
            }
            previous = p;
        }
    }
    draw_help_line("Click to add loop.");
}

void hover_help_flex()
{
    if (hover_kind != HOVER_BEAD || !bead_can_flex(hover_index))
        return;
    const Vector &p = bead_positions[hover_index];
    const Vector &prev = bead_positions[bead_prev[hover_index]], &next = bead_positions[bead_next[hover_index]];
    // This turns the bead half round about the midpoint of its neighbours, which swaps the two
    // edge lengths. With prev (0,0,0), p (1,1,0) and next (3,0,0) f is (2,-1,0): the edges sqrt 2
    // and sqrt 5 become sqrt 5 and sqrt 2.
    const Vector f{prev.x + next.x - p.x, prev.y + next.y - p.y, prev.z + next.z - p.z};
    wire_icosahedron(p, 2 * sv::bead_radius, 1, 1, 1);
    wire_icosahedron(f, 2 * sv::bead_radius, 1.0, 0.6, 0.0);
    if (gl_up()) {
        glBegin(GL_LINE_STRIP);
        glVertex3d(next.x, next.y, next.z);
        glVertex3d(f.x, f.y, f.z);
        glVertex3d(prev.x, prev.y, prev.z);
        glEnd();
    }
    if (edit_mouse_released)
        draw_help_line("Click to flex bead");
    char text[200];
    snprintf(text, sizeof text, "Current location: %f %f %f", p.x, p.y, p.z);
    draw_info_line(text);
    snprintf(text, sizeof text, "Flex to : %f %f %f", f.x, f.y, f.z);
    draw_info_line(text);
}

// Over the first bead of a worm segment: a white icosahedron, what a drag
// changes, and the segment's three angles in degrees.
void hover_help_pivot()
{
    pivot_segment = hovered_worm_segment();
    if (!pivot_segment)
        return;
    wire_icosahedron(bead_positions[hover_index], 2 * sv::bead_radius, 1, 1, 1);
    static const char *const names[3] = {"theta", "phi", "tau"};
    char text[200];
    if (edit_mouse_released) {
        snprintf(text, sizeof text, "Click and drag to modify %s%s", names[pivot_angle_index % 3],
                 pivot_to_end ? " (to end)" : "");
        draw_help_line(text);
    }
    double angle[3];
    // worm_segment_angle yields a pointer to the stored angle, which is in radians: pi / 2 is
    // shown as 90.
    for (int k = 0; k < 3; k++)
        angle[k] = *edit_upcalls.worm_segment_angle(pivot_segment, k) * 180 / M_PI;
    snprintf(text, sizeof text, "%d: theta = %f, phi = %f, tau = %f", hover_index, angle[0], angle[1], angle[2]);
    draw_info_line(text);
}

void hover_help_drag()
{
    const double s = marker_size();
    // Goes by drag_bead and passive_hover_bead, not hover_index, so the marker stays on the
    // dragged bead even when the pointer is elsewhere.
    if (drag_bead >= 0 && drag_bead < bead_count)
        draw_drag_in_progress(s, false);
    else if (passive_hover_bead >= 0 && passive_hover_bead < bead_count)
        wire_icosahedron(bead_positions[passive_hover_bead], s, 1, 1, 1);
    draw_join_hint();
}

void hover_help_push()
{
    const double s = 2 * sv::bead_radius;
    // The target is a cube here, to tell pushing from dragging. Before the drag the cube's colour
    // gives the direction: yellow for towards, sign 1, and cyan for away.
    if (drag_bead >= 0 && drag_bead < bead_count)
        draw_drag_in_progress(s, true);
    else if (passive_hover_bead >= 0 && passive_hover_bead < bead_count) {
        if (drag_push_sign == 1)
            wire_solid_at(wire_cube_solid, bead_positions[passive_hover_bead], s, 1, 1, 0);
        else
            wire_solid_at(wire_cube_solid, bead_positions[passive_hover_bead], s, 0, 1, 1);
    }
}

// Has to run after a change of edit_action, since the draw pass calls the stored pointer and does
// not look at the action. It also asks for a redisplay, so the new help appears at once.
void set_edit_hover_drawer()
{
    switch (edit_action) {
    case EDIT_MOVE:
    case EDIT_LENGTH: edit_hover_drawer = hover_help_move; break;
    case EDIT_DELETE: edit_hover_drawer = hover_help_cut_delete; break;
    case EDIT_SPLIT: edit_hover_drawer = hover_help_split; break;
    case EDIT_ADD_LOOP: edit_hover_drawer = hover_help_add_loop; break;
    case EDIT_FLEX: edit_hover_drawer = hover_help_flex; break;
    case EDIT_WORM_ANGLES: edit_hover_drawer = hover_help_pivot; break;
    case EDIT_PUSH_AWAY:
    case EDIT_PUSH_TOWARDS: edit_hover_drawer = hover_help_push; break;
    case EDIT_DRAG: edit_hover_drawer = hover_help_drag; break;
    // An empty function and not null, as draw_edit_overlay calls the pointer without a test.
    default: edit_hover_drawer = [] {}; break;
    }
    if (edit_upcalls.redisplay_window)
        edit_upcalls.redisplay_window(0);
}

// ---------------------------------------------------------------------------
// Handles, the select highlight and the sphere handles
// ---------------------------------------------------------------------------

void draw_component_handles()
{
    if (component_count < 1 || !model_upcalls.project_point)
        return;
    // The mean window depth of the components' first beads: 0.4 and 0.6 give 0.5. It is stored
    // before the GL test, so it is updated without a window too.
    double depth = 0;
    for (int c = 0; c < component_count; ++c) {
        Vector w;
        model_upcalls.project_point(&w, &bead_positions[component_table[c].first]);
        depth += w.z;
    }
    component_handle_depth = depth / component_count;
    if (!gl_up())
        return;
    const double size = 0.35 / sv::scale;
    for (int c = 0; c < component_count; ++c) {
        const int first = component_table[c].first;
        Vector screen, world;
        if (!component_handle_position(&screen, &world, first))
            continue;
        glPushMatrix();
        glTranslated(world.x, world.y, world.z);
        if (component_table[c].flags & COMPONENT_SELECTED) {
            const double k = 0.3 * size;
            glScaled(k, k, k);
            glColor3d(0, 0, 0);
            glutWireDodecahedron();
            // glScaled multiplies the current matrix, so the solid is 0.94 times the wire figure
            // and sits inside it, leaving the black edges in view.
            glScaled(0.94, 0.94, 0.94);
            glColor3d(1.0, 0.7, 0.4);
            glutSolidDodecahedron();
        } else {
            const double k = 0.4 * size;
            glScaled(k, k, k);
            glColor3d(0, 0, 0);
            glutWireOctahedron();
            glScaled(0.94, 0.94, 0.94);
            glColor3d(0.4, 0.5, 0.6);
            glutSolidOctahedron();
        }
        glPopMatrix();
        const Vector mid = cylinder_midpoint(first);
        glBegin(GL_LINES);
        glVertex3d(world.x, world.y, world.z);
        glVertex3d(mid.x, mid.y, mid.z);
        glEnd();
    }
}

void highlight_hover_component()
{
    if (hover_component < 0 || hover_component >= component_count || !gl_up() ||
        !edit_upcalls.draw_smooth_tube_bead)
        return;
    const Component &k = component_table[hover_component];
    // The tube routine is passed no radius, so the global cyl_rad is raised for the loop and set
    // back from this copy, free of the rounding that dividing by 1.3 could leave. A return added
    // in between would leave the tube thick.
    const double saved_radius = sv::cyl_rad;
    glPushAttrib(GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const uint32_t colour = edit_upcalls.select_colour ? *edit_upcalls.select_colour : 0xffffffffu;
    // Red is the low byte and alpha the high one: 0xff0080ff is red 255, green 128, blue 0, alpha
    // 255.
    glColor4ub(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff, colour >> 24);
    sv::cyl_rad *= 1.3;
    for (int b = k.first; b <= k.last; ++b) {
        const bool open_end = !k.closed && (b == k.first || b == k.last);
        const Vector *prev = &bead_positions[bead_prev[b]], *next = &bead_positions[bead_next[b]];
        // The ends of an open component are capped by repeating the bead.
        if (open_end && b == k.first)
            prev = &bead_positions[b];
        if (open_end && b == k.last)
            next = &bead_positions[b];
        edit_upcalls.draw_smooth_tube_bead(&bead_positions[b], prev, next);
    }
    sv::cyl_rad = saved_radius;
    glPopAttrib();
}

static void draw_sphere_handles()
{
    if (!gl_up() || !edit_upcalls.sphere_centre || !edit_upcalls.sphere_radius || !model_upcalls.project_point ||
        !edit_upcalls.unproject_point)
        return;
    const Vector &centre = *edit_upcalls.sphere_centre;
    const double radius = *edit_upcalls.sphere_radius;
    // Axis 0 is the screen's x and axis 1 its y, so one handle stays to the right of the sphere
    // and the other above it however the view is turned.
    for (int axis = 0; axis < 2; ++axis) {
        const Vector d{view_rotation[axis], view_rotation[4 + axis], view_rotation[8 + axis]};
        const Vector rim{centre.x + radius * d.x, centre.y + radius * d.y, centre.z + radius * d.z};
        Vector w;
        // The shift is made in window pixels at the rim's own depth, so the gap stays 30 pixels at
        // any zoom.
        model_upcalls.project_point(&w, &rim);
        if (axis == 0)
            w.x += SPHERE_HANDLE_OFFSET;
        else
            w.y += SPHERE_HANDLE_OFFSET;
        Vector handle;
        edit_upcalls.unproject_point(&handle, &w);
        wire_icosahedron(handle, 0.133 / sv::scale, 1, 1, 1);
        Vector out;
        unit_towards(&out, centre, handle);
        const Vector surface{centre.x + radius * out.x, centre.y + radius * out.y, centre.z + radius * out.z};
        glBegin(GL_LINES);
        glVertex3d(handle.x, handle.y, handle.z);
        glVertex3d(surface.x, surface.y, surface.z);
        glEnd();
    }
}

// ---------------------------------------------------------------------------
// The overlay pass
// ---------------------------------------------------------------------------

static bool hover_target_exists()
{
    // The index counts components for a handle and beads otherwise, so the limits differ. A bead's
    // two neighbours must be in range as well, since the drawers reach through bead_next and
    // bead_prev.
    if (hover_kind == HOVER_HANDLE)
        return hover_index >= 0 && hover_index < component_count;
    return hover_index >= 0 && hover_index < bead_count && bead_next[hover_index] >= 0 &&
           bead_next[hover_index] < bead_count && bead_prev[hover_index] >= 0 && bead_prev[hover_index] < bead_count;
}

void draw_edit_overlay()
{
    // The select highlight does not depend on the edit callbacks, so it comes before the
    // edit_pick_active test.
    if (select_mode & SELECT_ON)
        highlight_hover_component();
    if (!edit_pick_active)
        return;
    int w, h;
    view_size(&w, &h);
    // y counts upwards, so the first info line is 20 pixels below the top: 580 in a window of 600.
    info_line_y = h - 20;
    help_line_y = HELP_LINE_TOP;
    const int special = edit_upcalls.special_mode ? *edit_upcalls.special_mode : 0;
    // Lighting is touched only with no special mode on, and its earlier state is kept so that it
    // is not turned on where it was off.
    const bool lighting_saved = gl_up() && special == 0;
    GLboolean lighting = GL_FALSE;
    if (lighting_saved) {
        lighting = glIsEnabled(GL_LIGHTING);
        glDisable(GL_LIGHTING);
    }
    if (hover_kind != HOVER_NONE) {
        // The link may have changed since the pick (a command, an undo):
        // a target that is gone is not drawn.
        if (hover_target_exists())
            edit_hover_drawer();
    }
    else if (edit_mouse_released && panel_is_edit_page()) {
        draw_help_line("Click on a bead or a cylinder to edit it");
        draw_help_line("Click on background for usual view change operations");
        draw_help_line("Click on component handles to select component (Ctrl-A selects all, Ctrl-Z toggles "
                       "selected)");
        draw_help_line("DEL deletes selected components, SHIFT-DEL keeps selected");
    }
    if ((edit_show_flags & SHOW_HANDLES) && panel_is_edit_page())
        draw_component_handles();
    if (special & SPECIAL_SPHERE)
        draw_sphere_handles();
    if (lighting_saved && lighting)
        glEnable(GL_LIGHTING);
}

void reset_edit_hover()
{
    // Forgets the hover target and the select state, so the next pass draws neither marker nor
    // highlight until something is picked again. drag_bead, the press pair and join_candidate keep
    // their values.
    pivot_segment = nullptr;
    hover_kind = HOVER_NONE;
    hover_index = -1;
    select_mode = 0;
    hover_component = -1;
}
