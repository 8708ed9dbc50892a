// Axes, grid, labels, attitude and orientation arrows, tangle-holder
// markers, and the frame and normal helpers that these drawings, the
// scenery and the view's flat drawings use.
//
// All of it draws in model space inside the view transform.  Colours are
// packed (red in bits 0-7, alpha 24-31) and come from `3doptions`.  A bead
// frame has its first axis across the knot, its second along the knot
// (the tangent through the neighbours) and its third facing the reference
// direction as far as the tangent allows.
#include "extras/extras.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "extras/upcalls.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"
#include "physics/principal_axes.h"

namespace {

// Draws the helper geometry in immediate mode, sending colours, text and leader lines through the
// optional hooks of extras_upcalls. The arrow and the holder marker are compiled into display
// lists the first time they are drawn and only called after that. The bead frame functions pick a
// reference direction, often a view axis from get_view_axes, and bead_frame turns it into three
// axes that mult_matrix_frame multiplies onto the current GL matrix. The caller must therefore
// push the matrix and translate to the bead first, and pop it afterwards.
constexpr char ORIENTATION_ARROW_FILE[] = "orientation_arrow.k";
// The arrow file's coordinates are scaled by this into the bead frame.
constexpr double ORIENTATION_ARROW_SCALE = 0.1;
// Longest line of the arrow file that is read as one line.
constexpr int ORIENTATION_ARROW_LINE = 43;
// Beads between component labels of the ordinary labels.
constexpr int COMPONENT_LABEL_STEP = 15;
// The tangle-holder marker's circle.
constexpr int THOLDER_CIRCLE_POINTS = 33;

// Zero means that no list exists, since glGenLists never returns zero for a list it has made. The
// draw functions test for that.
unsigned orientation_arrow_list = 0;
bool orientation_arrow_tried = false;
unsigned tholder_marker_list = 0;

void set_colour(uint32_t packed)
{
    if (extras_upcalls.set_packed_colour)
        extras_upcalls.set_packed_colour((int)packed);
}

void label_text(const char *text, const Vector &at)
{
    if (extras_upcalls.draw_label_text)
        extras_upcalls.draw_label_text(1, threed.font, text, at.x, at.y, at.z);
}

void text_8x13(const char *text, const Vector &at)
{
    if (extras_upcalls.draw_text_8x13)
        extras_upcalls.draw_text_8x13(text, at.x, at.y, at.z);
}

// All three hooks are needed before anything is sent, since a strip that was begun and not ended
// would swallow later drawing. Each point is passed as the address of its x, with y and z
// following it in memory.
void line_strip_2(const Vector &a, const Vector &b)
{
    if (!extras_upcalls.begin_line_strip || !extras_upcalls.emit_vertex || !extras_upcalls.end_line_strip)
        return;
    extras_upcalls.begin_line_strip();
    extras_upcalls.emit_vertex(&a.x);
    extras_upcalls.emit_vertex(&b.x);
    extras_upcalls.end_line_strip();
}

// The arrow list from the resource file: one polygon per run of lines with
// three numbers; any other line starts the next polygon.
void build_orientation_arrow_list()
{
    // Set before the file is opened, so a missing file brings one complaint and not one for each
    // redraw.
    orientation_arrow_tried = true;
    FILE *in = nullptr;
    if (!open_file_quietly(ORIENTATION_ARROW_FILE, "r", &in) || !in) {
        complain_s("!Error making display list (can't open file `%s').", ORIENTATION_ARROW_FILE);
        return;
    }
    orientation_arrow_list = glGenLists(1);
    glNewList(orientation_arrow_list, GL_COMPILE);
    glPushMatrix();
    glScaled(ORIENTATION_ARROW_SCALE, ORIENTATION_ARROW_SCALE, ORIENTATION_ARROW_SCALE);
    glBegin(GL_POLYGON);
    char line[ORIENTATION_ARROW_LINE + 1];
    // At most 43 characters are read at a time. A longer line arrives in pieces that are tested
    // one by one, and a piece without three numbers ends the polygon.
    while (fgets(line, sizeof line, in)) {
        double x, y, z;
        if (sscanf(line, "%lf %lf %lf", &x, &y, &z) == 3)
            glVertex3d(x, y, z);
        else {
            // Several separator lines in a row only make empty polygons, which draw nothing.
            // glBegin and glEnd stay paired whatever the file holds.
            glEnd();
            glBegin(GL_POLYGON);
        }
    }
    glEnd();
    glPopMatrix();
    glEndList();
    fclose(in);
}

// Draws the four corners at height z. Reversed takes them as 3, 2, 1, 0, which turns the front of
// the quad to the other side.
void quad(const double (*corners)[2], double z, bool reversed)
{
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        const double *c = corners[reversed ? 3 - k : k];
        glVertex3d(c[0], c[1], z);
    }
    glEnd();
}

// One quad faces each way, so the shape can be seen from both sides even when back faces are
// culled.
void quad_both_windings(const double (*corners)[2], double z)
{
    quad(corners, z, false);
    quad(corners, z, true);
}

// The holder marker: a unit circle with an L-shaped glyph, lit side up,
// and a slanted bar behind it.
void build_tholder_marker_list()
{
    tholder_marker_list = glGenLists(1);
    glNewList(tholder_marker_list, GL_COMPILE);
    glColor3d(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < THOLDER_CIRCLE_POINTS; ++k) {
        // The 33 points are about 10.9 degrees apart. The first is not repeated at the end,
        // because GL_LINE_LOOP joins the last point to it.
        double a = 2 * M_PI * k / THOLDER_CIRCLE_POINTS;
        glVertex3d(cos(a), sin(a), 0);
    }
    glEnd();
    const double bar[4][2] = {{-0.08, -0.72}, {0.08, -0.72}, {0.08, 0.72}, {-0.08, 0.72}};
    const double foot[4][2] = {{0.08, -0.72}, {0.48, -0.72}, {0.48, -0.56}, {0.08, -0.56}};
    const bool grey = extras_upcalls.anaglyph_on && extras_upcalls.anaglyph_on();
    if (grey)
        glColor3d(0.7, 0.7, 0.7);
    else
        glColor3d(1, 0.7, 0.4);
    quad_both_windings(bar, 0.04);
    quad_both_windings(foot, 0.04);
    glColor3d(0.5, 0.5, 0.5);
    quad_both_windings(bar, -0.04);
    quad_both_windings(foot, -0.04);
    double slant[4][2];
    const double a = -60.0 * M_PI / 180.0;
    for (int k = 0; k < 4; ++k) {
        // The bar is shrunk to three quarters, turned by -60 degrees and raised by 0.18. Its
        // corner (0.08, 0.72) becomes (0.06, 0.54) and ends near (0.50, 0.40).
        double x = 0.75 * bar[k][0], y = 0.75 * bar[k][1];
        slant[k][0] = x * cos(a) - y * sin(a);
        slant[k][1] = x * sin(a) + y * cos(a) + 0.18;
    }
    quad(slant, -0.04, false);
    quad(slant, -0.03, true);
    glEndList();
}

// The frame of bead j against the reference direction e.
void bead_frame(int j, const Vector &e)
{
    Vector t, s, n;
    // The tangent runs from the previous bead to the next, so both neighbours must exist and lie
    // apart.
    sub_vector(&t, &bead_positions[bead_next[j]], &bead_positions[bead_prev[j]]);
    normalize_vector(&t, &t);
    // The axis across is perpendicular to both tangent and reference, and the second product gives
    // the part of e at right angles to the tangent. With the tangent along y and e along z the
    // axes come out as x, y and z. A tangent parallel to e gives a zero product and so no
    // direction across.
    cross_vector(&s, &t, &e);
    normalize_vector(&s, &s);
    cross_vector(&n, &s, &t);
    mult_matrix_frame(&s, &t, &n);
}

}  // namespace

void emit_view_normal()
{
    double n[3] = {view_rotation[2], view_rotation[6], view_rotation[10]};
    extras_upcalls.emit_normal(n);
}

// The three vectors become the columns of the matrix, so what is drawn next has its x, y and z
// laid along them. Without graphics no GL call is made.
void mult_matrix_frame(const Vector *x, const Vector *y, const Vector *z)
{
    if (!graphics_enabled)
        return;
    Mat4 m;
    mat4_from_columns(m, x, y, z);
    glMultMatrixd(m);
}

// The matrix is stored by columns, so elements 0, 4 and 8 are its first row. The rows of a
// rotation are the view's axes written in model coordinates: x points right on the screen, y up
// and z towards the viewer. A null pointer skips that axis.
void get_view_axes(Vector *x, Vector *y, Vector *z)
{
    const double *m = view_rotation;
    if (x)
        set_vector(x, m[0], m[4], m[8]);
    if (y)
        set_vector(y, m[1], m[5], m[9]);
    if (z)
        set_vector(z, m[2], m[6], m[10]);
}

// The third axis turns towards the viewer, so a flat figure drawn in this frame shows its face
// whichever way the knot is turned.
void bead_frame_view_z(int bead)
{
    Vector e;
    get_view_axes(nullptr, nullptr, &e);
    bead_frame(bead, e);
}

void bead_frame_view_y(int bead)
{
    Vector e;
    get_view_axes(nullptr, &e, nullptr);
    bead_frame(bead, e);
}

// The reference is the model's own z, so this frame does not change when the view turns.
void bead_frame_fixed_z(int bead)
{
    bead_frame(bead, Vector{0, 0, 1});
}

void draw_axes()
{
    const Vector tips[3] = {{threed.ascale, 0, 0}, {0, threed.ascale, 0}, {0, 0, threed.ascale}};
    const uint32_t colours[3] = {threed.colx, threed.coly, threed.colz};
    glBegin(GL_LINES);
    for (int k = 0; k < 3; ++k) {
        set_colour(colours[k]);
        glVertex3d(0, 0, 0);
        glVertex3d(tips[k].x, tips[k].y, tips[k].z);
    }
    glEnd();
    // The labels come after glEnd, in a second loop, because text cannot be drawn inside a run of
    // lines.
    set_colour(threed.colt);
    for (int k = 0; k < 3; ++k)
        label_text(threed.axis_labels[k] ? threed.axis_labels[k] : "", tips[k]);
}

// The grid lies in the plane z = 0 and spans -size to size both ways. With nmajor 4, nminor 5 and
// size 10, major lines stand at -10, -5, 0, 5 and 10 and minor lines at the other whole numbers
// between them. No major cells means no grid, and nminor below 2 leaves out the minor lines.
void draw_grid(uint32_t major_colour, uint32_t minor_colour, int nmajor, int nminor, double size)
{
    if (nmajor < 1)
        return;
    const double step = 2 * size / nmajor;
    set_colour(major_colour);
    const double factor = extras_upcalls.tile_line_width_factor ? *extras_upcalls.tile_line_width_factor : 1.0;
    // Set before glBegin, since GL refuses a width change inside it. The minor lines use the same
    // width, and it stays set on return.
    glLineWidth((float)(sv::grlwidth * factor * sv::scale));
    glBegin(GL_LINES);
    for (int i = 0; i <= nmajor; ++i) {
        double x = -size + i * step;
        glVertex3d(x, -size, 0);
        glVertex3d(x, size, 0);
    }
    for (int i = 0; i <= nmajor; ++i) {
        double y = -size + i * step;
        glVertex3d(-size, y, 0);
        glVertex3d(size, y, 0);
    }
    glEnd();
    if (nminor < 2)
        return;
    set_colour(minor_colour);
    const double mstep = step / nminor;
    glBegin(GL_LINES);
    for (int k = 0; k <= nmajor * nminor; ++k) {
        // Every nminor-th position already carries a major line, which a minor one would paint
        // over.
        if (k % nminor == 0)
            continue;
        double x = -size + k * mstep;
        glVertex3d(x, -size, 0);
        glVertex3d(x, size, 0);
    }
    for (int k = 0; k <= nmajor * nminor; ++k) {
        if (k % nminor == 0)
            continue;
        double y = -size + k * mstep;
        glVertex3d(-size, y, 0);
        glVertex3d(size, y, 0);
    }
    glEnd();
}

void draw_bead_labels()
{
    char text[64];
    if (sv::HVA) {
        set_colour(threed.cola);
        for (int i = 0; i < bead_count; ++i) {
            snprintf(text, sizeof text, "  %d", i);
            text_8x13(text, bead_positions[i]);
        }
    } else {
        Vector X, Y;
        get_view_axes(&X, &Y, nullptr);
        // The leader line is longer than the tube's radius, so its end and the number stand clear
        // of the surface.
        const double r = sv::cyl_rad + 1.022;
        for (int c = 0; c < component_count; ++c) {
            const Component &k = component_table[c];
            if ((k.flags & COMPONENT_HIDDEN) || k.first > k.last)
                continue;
            for (int j = k.first; j <= k.last; ++j) {
                const Vector &p = bead_positions[j];
                Vector d, offset, end, at;
                sub_vector(&d, &bead_positions[bead_next[j]], &p);
                const double a = dot_vector(&d, &X), b = dot_vector(&d, &Y);
                // The leader leaves at a right angle to the strand's main direction on the screen:
                // up or down from a strand running mostly sideways, sideways from one running
                // mostly up or down. The sign of the bead's own coordinate sends it away from the
                // model's origin, so numbers gather outside the knot.
                if (fabs(a) > fabs(b)) {
                    mult_vector(&offset, &Y, r);
                    if (dot_vector(&p, &Y) > 0)
                        add_vector(&end, &p, &offset);
                    else
                        sub_vector(&end, &p, &offset);
                    at = end;
                } else {
                    mult_vector(&offset, &X, r);
                    if (dot_vector(&p, &X) > 0) {
                        add_vector(&end, &p, &offset);
                        at = end;
                    } else {
                        sub_vector(&end, &p, &offset);
                        Vector back;
                        // On the left the text starts a further 0.6 out, so that its characters do
                        // not begin right on the end of the line.
                        mult_vector(&back, &X, 0.6);
                        sub_vector(&at, &end, &back);
                    }
                }
                set_colour(threed.colb);
                line_strip_2(p, end);
                // Masses are shown as whole percentages, so a factor of 1.25 reads 125. Without a
                // mass table each bead reads 100.
                const int mass = (int)lround(bead_mass_factors ? bead_mass_factors[j] * 100 : 100);
                if (sv::label_mode == 1)
                    snprintf(text, sizeof text, "%d", mass);
                else if (sv::label_mode == 2)
                    snprintf(text, sizeof text, "%d:%d", j, mass);
                else
                    snprintf(text, sizeof text, "%d", j);
                set_colour(threed.colc);
                text_8x13(text, at);
                // Counted from the component's own first bead, so each visible component gets at
                // least one name label. One of 40 beads is labelled at offsets 0, 15 and 30.
                if ((j - k.first) % COMPONENT_LABEL_STEP == 0) {
                    Vector perp, n, P;
                    // Two cross products give a direction at right angles to the edge. The label
                    // stands 3.5 tube radii along it from the next bead.
                    perpendicular_vector(&perp, &d);
                    cross_vector(&n, &perp, &d);
                    normalize_vector(&n, &n);
                    add_vector(&P, &p, &d);
                    mult_vector(&n, &n, 3.5 * sv::cyl_rad);
                    add_vector(&P, &P, &n);
                    set_colour(threed.cold);
                    line_strip_2(p, P);
                    char name[64];
                    if (k.name[0])
                        snprintf(name, sizeof name, "%s (%d)", k.name, c);
                    else
                        snprintf(name, sizeof name, " Comp #%d", c);
                    text_8x13(name, P);
                }
            }
        }
    }
    if (blocks_on) {
        set_colour(0xff99ccffu);
        Vector X;
        get_view_axes(&X, nullptr, nullptr);
        draw_block_labels(&X);
    }
}

void draw_attitude_arrow(int c)
{
    if (c < 0 || c >= component_count)
        return;
    const Component &k = component_table[c];
    // Both ends of the range belong to the component, hence the + 1. Fewer than three beads always
    // lie on a line and have no plane to show.
    if (k.first > k.last || k.last - k.first + 1 <= 2)
        return;
    Vector centre = {0, 0, 0};
    for (int j = k.first; j <= k.last; ++j)
        add_vector(&centre, &centre, &bead_positions[j]);
    mult_vector(&centre, &centre, 1.0 / (k.last - k.first + 1));
    Vector major, minor;
    get_principal_axes(&major, &minor, k.first, k.last, &centre);
    if (extras_upcalls.draw_vector_arrow)
        extras_upcalls.draw_vector_arrow(&centre, &major, sv::fscale, 7.0, 22.0, 42.0, 12.0);
}

void draw_tholder_markers()
{
    if (tangle_holder_count < 1)
        return;
    if (!tholder_marker_list)
        build_tholder_marker_list();
    char text[32];
    for (int i = 0; i < tangle_holder_count && i < MAX_TANGLE_HOLDERS; ++i) {
        const TangleHolder &h = tangle_holder_table[i];
        glPushMatrix();
        glTranslated(h.centre.x, h.centre.y, h.centre.z);
        // GL applies these to the marker in reverse order: it is turned into the holder's frame,
        // scaled by the radius and then moved to the centre. The unit circle thus becomes the
        // holder's own circle.
        glScaled(h.radius, h.radius, h.radius);
        mult_matrix_frame(&h.u, &h.v, &h.w);
        glCallList(tholder_marker_list);
        // The list leaves its last glyph colour current, so white is set again for the text.
        glColor3d(1, 1, 1);
        const double at[3] = {0.6, 0, 0};
        snprintf(text, sizeof text, "`H%d", i);
        if (extras_upcalls.draw_formatted_text)
            extras_upcalls.draw_formatted_text(text, 1, at);
        glPopMatrix();
    }
}

std::vector<int> orientation_arrow_beads()
{
    std::vector<int> beads;
    // Graph storage keeps no bead rings to take the tangents from.
    if (sv::HVA)
        return beads;
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        if (k.first > k.last)
            continue;
        int from = k.first, to = k.last;
        // The end beads of an open component lack a neighbour on one side, so the range starts one
        // bead in and stops one bead short.
        if (!k.closed) {
            from = bead_next[k.first];
            to = bead_prev[k.last];
        }
        // With beads 0 to 9, ostart 2 and ostep 3, a closed component gives 2, 5 and 8 and an open
        // one 3 and 6. The step must be positive for the loop to end.
        for (int j = from + threed.ostart; j <= to; j += threed.ostep)
            beads.push_back(j);
    }
    return beads;
}

void draw_orientation_arrows()
{
    set_colour(threed.colo);
    if (!orientation_arrow_tried)
        build_orientation_arrow_list();
    if (!orientation_arrow_list)
        return;
    for (int j : orientation_arrow_beads()) {
        glPushMatrix();
        glTranslated(bead_positions[j].x, bead_positions[j].y, bead_positions[j].z);
        bead_frame_view_z(j);
        // Lifts the arrow towards the viewer, clear of the tube: a radius of 0.5 gives 0.7. It
        // comes before the scaling, so oscale changes the arrow's size and not its height.
        glTranslated(0, 0, 1.2 * sv::cyl_rad + 0.1);
        glScaled(threed.oscale, threed.oscale, threed.oscale);
        glCallList(orientation_arrow_list);
        glPopMatrix();
    }
}
