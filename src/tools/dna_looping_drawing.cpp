// The drawing of the DNA looping search's geometry over the view: the cones
// of dir_t and dir_v, the fans of dir_u and dir_w, the close-distance zones,
// the four site points with their labels, the four directions as arrows,
// and the caption naming the loop type.  What is drawn is the draw mode's
// bit set.
#include <GL/freeglut.h>

#include <cmath>
#include <cstring>
#include <string>

#include "common/common.h"
#include "edit/edit_overlay.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/vector.h"
#include "tools/tools.h"
#include "tools/upcalls.h"

// Draws the loop search's geometry in OpenGL and composes the caption for the loop type.
// ldna_draw_geometry works first in unit-sphere space, where the helpers place cones, fans, zones,
// arrows and points, then in world space for the labels, so the sphere's centre and radius enter
// once as a matrix and once by hand. The zones come from a display list that is recompiled when
// ldna_zone_list_valid is 0, so a change to the points or the close angle must clear that flag.
// Bit 1 of the draw mode is handed on to the knot drawing, and bit 256 governs the caption.
int ldna_draw_mode = 1;
int ldna_draw_state = 0;
int ldna_zone_list_valid = 0;

namespace {

constexpr double DEG = M_PI / 180.0;
constexpr int SHOW_POINTS = 2, SHOW_VECTORS = 4, SHOW_CONES = 8, SHOW_FANS = 16, SHOW_ZONES = 32;
constexpr int LOOPING_MATERIAL = 10, ARROW_MATERIAL = 2;
GLuint zone_list = 0;

// Turns +z onto the unit vector p.
void rotate_z_to(const Vector &p)
{
    // The clamp keeps a rounded value such as 1.0000001 out of acos, which would return NaN.
    const double angle = acos(p.z > 1 ? 1 : p.z < -1 ? -1 : p.z) / DEG;
    // On the z axis the rotation axis would have no length, so +z is left alone and -z becomes a
    // half turn about x.
    if (fabs(p.x) < 1e-12 && fabs(p.y) < 1e-12) {
        if (p.z < 0)
            glRotated(180, 1, 0, 0);
        return;
    }
    // The axis is z cross p: for p = (1, 0, 0) this turns 90 degrees about +y, which carries +z
    // onto +x.
    glRotated(angle, -p.y, p.x, 0);
}

void draw_cone_at(const Vector &p)
{
    const LdnaState &s = ldna;
    // The cone setting is the full opening in degrees, hence the half angle: 60 with height 1
    // gives a base radius of tan 30, about 0.577.
    const double h = s.cone_height, base = tan(s.cone / 2 * DEG) * h;
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    rotate_z_to(p);
    // glutSolidCone stands on z = 0 with its apex at z = h: turned over and
    // lifted, its apex is at the point and it opens outward.
    glTranslated(0, 0, h);
    glRotated(180, 1, 0, 0);
    glutSolidCone(base, h, s.cone_slices, s.cone_stacks);
    glPopMatrix();
}

void draw_fan_at(const Vector &p, const Vector &around)
{
    Vector a, b;
    // The two edges lie half the full opening to either side: an fangle of 60 gives -30 and +30
    // degrees, passed in radians.
    perpendicular_at_angle(&a, &around, &p, -ldna.fangle / 2 * DEG);
    perpendicular_at_angle(&b, &around, &p, ldna.fangle / 2 * DEG);
    const double centre[3] = {p.x, p.y, p.z}, da[3] = {a.x, a.y, a.z}, db[3] = {b.x, b.y, b.z};
    draw_angle_fan(ldna.fan_height, centre, da, db);
}

void draw_zone()
{
    const int n = ldna_zone_circles(ldna.close_angle);
    // Half of close_angle, so two zones just touch when their points are close_angle apart: 50
    // degrees gives a rim of 25 in 5 steps of 5.
    const double rim = ldna.close_angle / 2;
    if (tools_upcalls.draw_latlong_sphere)
        tools_upcalls.draw_latlong_sphere(n, 24, rim / n, rim / n, 0, 15);
}

void draw_zones()
{
    if (!ldna_zone_list_valid) {
        if (!zone_list)
            zone_list = glGenLists(1);
        // The list holds unit-sphere geometry, so moving or resizing the sphere needs no rebuild.
        // Its red is compiled in as well and stays the current colour after the call.
        glNewList(zone_list, GL_COMPILE);
        glColor3d(1, 0, 0);
        const Vector *points[4] = {&ldna.t0, &ldna.u0, &ldna.v0, &ldna.w0};
        for (const Vector *p : points) {
            glPushMatrix();
            rotate_z_to(*p);
            draw_zone();
            glPopMatrix();
        }
        glEndList();
        ldna_zone_list_valid = 1;
    }
    glCallList(zone_list);
}

void draw_label(const char *text, const Vector &at)
{
    const double pos[3] = {at.x, at.y, at.z};
    TOOLS_UPCALL(draw_formatted_text, text, 1, pos);
}

} // namespace

// One circle for every 10 degrees, with a floor of 3: 44 gives 4, 45 gives 5 and 0 gives 3.
int ldna_zone_circles(double close_degrees)
{
    const int n = (int)lround(close_degrees / 10);
    return n < 3 ? 3 : n;
}

void ldna_write_guipref(FILE *stream)
{
    if (ldna_draw_mode != 1)
        fprintf(stream, "ldna draw %d\n", ldna_draw_mode);
}

void ldna_draw_empty() {}

void ldna_follow_draw_mode()
{
    // Replaces the lowest bit alone: a knot_drawing_mode of 6 with a draw mode of 9 becomes 7.
    knot_drawing_mode = (knot_drawing_mode & ~1) | (ldna_draw_mode & 1);
    sv::dirty = 1;
}

void ldna_draw_geometry()
{
    if (!graphics_enabled || ldna_draw_mode == 0)
        return;
    const LdnaState &s = ldna;
    const int mode = ldna_draw_mode;
    const Vector c = ldna_sphere_centre();
    const double r = ldna_sphere_radius();
    const Vector *points[4] = {&s.t0, &s.u0, &s.v0, &s.w0};
    const Vector *dirs[4] = {&s.dir_t, &s.dir_u, &s.dir_v, &s.dir_w};
    // Before a search or a read has placed the four points (all at the
    // origin) there is no geometry: cones and fans about the origin would
    // cover whatever link is shown.
    bool placed = false;
    for (const Vector *p : points)
        if (p->x != 0 || p->y != 0 || p->z != 0)
            placed = true;
    if (!placed)
        return;

    // Both early returns come before this push, which the glPopAttrib at the end has to match.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_POINT_BIT);
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    TOOLS_UPCALL(use_material, LOOPING_MATERIAL);
    glPushMatrix();
    glTranslated(c.x, c.y, c.z);
    glScaled(r, r, r);
    if (mode & SHOW_CONES) {
        draw_cone_at(s.t0);
        draw_cone_at(s.v0);
    }
    if (mode & SHOW_FANS) {
        draw_fan_at(s.u0, s.dir_v);
        draw_fan_at(s.w0, s.dir_t);
    }
    if (mode & SHOW_VECTORS) {
        TOOLS_UPCALL(use_material, ARROW_MATERIAL);
        for (int k = 0; k < 4; ++k)
            TOOLS_UPCALL(draw_vector_arrow, points[k], dirs[k], s.vector_scale, 7.0, 22.0, 42.0, 12.0);
    }
    // With lighting off, glColor decides how the zones, points and label lines look.
    glDisable(GL_LIGHTING);
    if (mode & SHOW_ZONES)
        draw_zones();
    // Judged by the green byte: dark is true on a light background and selects black ink,
    // otherwise white. It is applied after the zones because their list leaves red behind.
    const bool dark = ((sv::background >> 8) & 0xff) >= 128;
    glColor3d(dark ? 0 : 1, dark ? 0 : 1, dark ? 0 : 1);
    if ((mode & SHOW_POINTS) && dnal_present) {
        glPointSize(4);
        glBegin(GL_POINTS);
        for (const Vector *p : points)
            glVertex3d(p->x, p->y, p->z);
        glEnd();
    }
    glPopMatrix();

    static const char *const font_switch[4] = {"`H", "`h", "`T", "`P"};
    int font = 0;
    for (int k = 0; k < 4; ++k)
        if (s.label_font & (1u << k)) {
            font = k;
            break;
        }
    // Sends just the font switch for the lowest set bit of label_font, ahead of the labels it is
    // meant for.
    draw_label(font_switch[font], c);
    if (dnal_present) {
        static const char *const labels[4] = {"t_{0}", "u_{0}", "v_{0}", "w_{0}"};
        static const char *const letters[4] = {"t", "u", "v", "w"};
        // The tick runs from e to the surface and stops short of the label: offset 1.5 gives e =
        // 1.4. Offset 0.9 gives e = 1.1, on the other side of the surface from the label, so no
        // tick is drawn.
        const double offset = s.label_offset, e = offset > 1 ? offset - 0.1 : offset + 0.2;
        for (int k = 0; k < 4; ++k) {
            const Vector &p = *points[k];
            if (mode & SHOW_POINTS) {
                Vector at;
                set_vector(&at, c.x + r * offset * p.x, c.y + r * offset * p.y, c.z + r * offset * p.z);
                draw_label(labels[k], at);
                if ((offset > 1) == (e > 1) && e != 1) {
                    glBegin(GL_LINES);
                    glVertex3d(c.x + r * e * p.x, c.y + r * e * p.y, c.z + r * e * p.z);
                    glVertex3d(c.x + r * p.x, c.y + r * p.y, c.z + r * p.z);
                    glEnd();
                }
            }
            if (mode & SHOW_VECTORS) {
                // Sets the letter a tenth beyond the scaled vector plus 0.4 world units: r = 10
                // with scale 1 gives 11.4.
                const double k2 = 1.1 * r * s.vector_scale + 0.4;
                Vector at;
                set_vector(&at, c.x + r * p.x + k2 * dirs[k]->x, c.y + r * p.y + k2 * dirs[k]->y,
                           c.z + r * p.z + k2 * dirs[k]->z);
                draw_label(letters[k], at);
            }
        }
    }
    glPopAttrib();
}

std::string ldna_caption_text()
{
    // The low two bits hold the loop kind and the remaining bits the picture made from it, so
    // direct with post reads "Direct (Post)".
    const int type = dna_loop_type & 3, rest = dna_loop_type & ~3;
    std::string text = type == LDNA_DIRECT ? "Direct " : type == LDNA_INVERSE ? "Inverse " : "No solution";
    if (rest == LDNA_HOLLIDAY)
        text += "(Holliday Junction)";
    else if (rest == LDNA_POST)
        text += "(Post)";
    else if (rest == LDNA_PRE)
        text += "(Pre)";
    return text;
}

// The caption is an on-screen string at (30, 30) in font 4, shown while
// draw-mode bit 256 is set.
void ldna_caption()
{
    if (!(ldna_draw_mode & 256)) {
        execute_program_line("spec -vwt");
        return;
    }
    execute_program_line("spec +vwt");
    execute_command_text("font 4");
    const std::string line = "nstring 30 30 \"" + ldna_caption_text() + "\"";
    execute_command_text(line.c_str());
}
