// Quad deformations of the broken and texture modes and `breakup`.
//
// The breakup matrix is T R_x R_y R_z S (translation, rotations in degrees
// about x, y and z in that order, scale), built here in GL's column order
// so that it needs no GL context; a quad's corner with coordinates
// (c1, c2, c3) in the quad's own frame moves to M (c1, c2, c3, 1).
#include "render/breakup.h"

#include <cmath>
#include <cstring>

#include "command/command.h"
#include "model/vector.h"
#include "physics/drawing_hooks.h"
#include "render/drawing_functions.h"
#include "render/gl_matrix.h"

static Vector grid_x_hat = {1.5, 0, 0};
static Vector grid_y_hat = {0, 0.2, 0};
static Vector grid_origin = {-5, -5, 0};
static Vector breakup_translation = {0, 0, 0};
static Vector breakup_rotation = {0, 0, 0};
static Vector breakup_scale = {1, 1, 1};
// Starts as the identity; rebuild_breakup_matrix is the one place that writes it.
static double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

const double *breakup_matrix()
{
    return matrix;
}

void offset_quad_by_normals()
{
    Vector s = {0, 0, 0};
    for (const Vector &n : quad_normals)
        add_vector(&s, &s, &n);
    // The sum is not averaged: four equal unit normals with `broff` 0.5 shift the quad by 2. All
    // corners get the same shift, so the quad keeps its shape.
    mult_vector(&s, &s, sv::broff);
    for (Vector &p : quad_points)
        add_vector(&p, &p, &s);
}

// The grid node (x, y) lies at origin + x xHat + y yHat; with the starting values, node (2, 10) is
// (-2, -3, 0). The corner is moved in place by the fraction t.
static void move_towards_grid(Vector *corner, double t, int x, int y)
{
    Vector g = grid_origin, step;
    mult_vector(&step, &grid_x_hat, x);
    add_vector(&g, &g, &step);
    mult_vector(&step, &grid_y_hat, y);
    add_vector(&g, &g, &step);
    lerp_vector(corner, corner, &g, t);
}

void quad_grid_breakup()
{
    offset_quad_by_normals();
    // A side count of 0 or less is taken as 1, which keeps the divisions defined. With 6 sides,
    // polygon 20 is side 2 of ring 3.
    int sides = sv::nsegments > 0 ? sv::nsegments : 1;
    int side = sv::par_Npoly % sides, ring = sv::par_Npoly / sides;
    double t = sv::par0;
    move_towards_grid(&quad_points[0], t, side, ring);
    // side + 1 is not wrapped back to 0, so the last side ends in a column of its own and the tube
    // opens out flat.
    move_towards_grid(&quad_points[1], t, side + 1, ring);
    move_towards_grid(&quad_points[2], t, side + 1, ring + 1);
    move_towards_grid(&quad_points[3], t, side, ring + 1);
}

void quad_matrix_breakup()
{
    offset_quad_by_normals();
    // Corner 0 is copied because the loop below overwrites it while the other corners still need
    // the old origin.
    Vector o = quad_points[0], e1, e2, e3;
    sub_vector(&e1, &quad_points[1], &o);
    normalize_vector(&e1, &e1);
    sub_vector(&e2, &quad_points[3], &o);
    normalize_vector(&e2, &e2);
    cross_vector(&e3, &e1, &e2);
    const double *m = matrix;
    for (Vector &p : quad_points) {
        Vector d;
        sub_vector(&d, &p, &o);
        // Coordinates in the quad's own frame. The matrix acts there, so a translation of (0, 0,
        // 1) moves a rectangular quad one unit along its own normal, whichever way it faces.
        double c1 = dot_vector(&d, &e1), c2 = dot_vector(&d, &e2), c3 = dot_vector(&d, &e3);
        double x = m[0] * c1 + m[4] * c2 + m[8] * c3 + m[12];
        double y = m[1] * c1 + m[5] * c2 + m[9] * c3 + m[13];
        double z = m[2] * c1 + m[6] * c2 + m[10] * c3 + m[14];
        p = {o.x + x * e1.x + y * e2.x + z * e3.x, o.y + x * e1.y + y * e2.y + z * e3.y,
             o.z + x * e1.z + y * e2.z + z * e3.z};
    }
    // The old normals no longer fit the moved quad. One normal from its new edges goes to all four
    // corners, which gives it flat shading.
    Vector a, b, n;
    sub_vector(&a, &quad_points[1], &quad_points[0]);
    sub_vector(&b, &quad_points[3], &quad_points[0]);
    cross_vector(&n, &a, &b);
    normalize_vector(&n, &n);
    for (Vector &q : quad_normals)
        q = n;
}

void quad_perspective_breakup()
{
    offset_quad_by_normals();
    for (Vector &p : quad_points) {
        // With `v-dist` 8, a corner at z = 4 has depth 4 and its x and y double. A corner at depth
        // 0 is left alone to avoid dividing by zero; z and the normals do not change.
        double depth = sv::v_dist - p.z;
        if (depth == 0)
            continue;
        p.x *= sv::v_dist / depth;
        p.y *= sv::v_dist / depth;
    }
}

// Rotation by degrees about axis 0 (x), 1 (y) or 2 (z).
static void rotation_matrix(double *m, double degrees, int axis)
{
    double c = cos(degrees * M_PI / 180), s = sin(degrees * M_PI / 180);
    double id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    memcpy(m, id, sizeof id);
    // The other two axes in cyclic order: for axis 2 they are x and y, so 90 degrees about z turns
    // x into y.
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m[4 * i + i] = c;
    m[4 * i + j] = s;
    m[4 * j + i] = -s;
    m[4 * j + j] = c;
}

static void rebuild_breakup_matrix()
{
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, r[16];
    m[12] = breakup_translation.x;
    m[13] = breakup_translation.y;
    m[14] = breakup_translation.z;
    const double angles[3] = {breakup_rotation.x, breakup_rotation.y, breakup_rotation.z};
    // Each factor is multiplied on from the right, so a point is scaled first, then turned about
    // z, y and x, and moved last. m is both operand and result, which gl_mat_multiply has to
    // allow.
    for (int axis = 0; axis < 3; ++axis) {
        rotation_matrix(r, angles[axis], axis);
        gl_mat_multiply(m, m, r);
    }
    double s[16] = {breakup_scale.x, 0, 0, 0, 0, breakup_scale.y, 0, 0, 0, 0, breakup_scale.z, 0, 0, 0, 0, 1};
    gl_mat_multiply(matrix, m, s);
    texture_function = quad_matrix_breakup;
    sv::dirty = 1;
    redisplay_if_changed();
}

void select_breakup_function(int n)
{
    // Choice 3 also asks for a redraw, through the rebuild; the others only set the function.
    switch (n) {
    case 2: texture_function = quad_grid_breakup; break;
    case 3: rebuild_breakup_matrix(); break;
    case 4: texture_function = quad_perspective_breakup; break;
    default: texture_function = offset_quad_by_normals; break;
    }
}

void breakup_set_vector(BreakupVector which, double x, double y, double z)
{
    Vector given = {x, y, z};
    // The matrix cases return, since the rebuild already redraws; the grid cases break to reach
    // the printout below.
    switch (which) {
    case BREAKUP_ROTATION: breakup_rotation = given; rebuild_breakup_matrix(); return;
    case BREAKUP_SCALE: breakup_scale = given; rebuild_breakup_matrix(); return;
    case BREAKUP_TRANSLATION: breakup_translation = given; rebuild_breakup_matrix(); return;
    case BREAKUP_GRID_ORIGIN: grid_origin = given; break;
    case BREAKUP_GRID_X: grid_x_hat = given; break;
    case BREAKUP_GRID_Y: grid_y_hat = given; break;
    }
    breakup_show_grid(true);
}

void breakup_show_grid(bool redraw)
{
    const struct {
        const char *format;
        const Vector *v;
    } lines[] = {{"xHat = (%.3f, %.3f, %.3f)\n", &grid_x_hat},
                 {"yHat = (%.3f, %.3f, %.3f)\n", &grid_y_hat},
                 {"origin = (%.3f, %.3f, %.3f)\n", &grid_origin}};
    for (const auto &l : lines) {
        // The buffer is reused, so each line is printed before the next is formed.
        snprintf(message_buffer, sizeof message_buffer, l.format, l.v->x, l.v->y, l.v->z);
        print_message(message_buffer);
    }
    if (redraw)
        sv::dirty = 1;
}
