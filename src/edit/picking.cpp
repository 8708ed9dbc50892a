// Picking and the mouse ray: what lies under a mouse position in the view
// window.
//
// GLUT gives mouse positions with y growing downwards from the top of the
// window; every routine here first flips them to the window point
// (x, H - y), H the view window's height, which is what the projection of
// the view (y up from the bottom, depth 0 near .. 1 far) gives for knot
// points.  Screen distances are measured in x and y only.
//
// Picking looks, in this order, at the component handles (while they are
// shown), the beads and the cylinders, and keeps the nearest target within
// `pick_radius` pixels as the hover state; the mouse ray is the line
// through the mouse point from the far plane towards the viewer.
#include <cmath>
#include <cstdio>

#include "common/common.h"
#include "edit/edit.h"
#include "model/link.h"

int hover_kind = HOVER_NONE;
int hover_index = -1;
int hover_reported[2] = {HOVER_NONE, -1};
uint8_t pick_beads_off = 0;
uint8_t pick_cylinders_off = 0;
double component_handle_depth = 0.0;

// The candidate distance every real candidate beats.
static const double PICK_NONE_DISTANCE = 102.2 * pick_radius;
// How far a component handle sits from the middle of the first edge.
static const double HANDLE_OFFSET = 40.0;

static int view_height()
{
    int w = 0, h = 0;
    edit_upcalls.view_window_size(&w, &h);
    return h;
}

// The window point of a GLUT mouse position, at depth 0.
static Vector mouse_window_point(int x, int y)
{
    return Vector{(double)x, (double)(view_height() - y), 0.0};
}

static void project_flat(Vector *out, const Vector *in)
{
    edit_upcalls.project_point(out, in);
    out->z = 0.0;
}

void set_pick_targets(const char *letters)
{
    pick_beads_off = pick_cylinders_off = 1;
    for (const char *p = letters; *p; ++p) {
        if (*p == 'b')
            pick_beads_off = 0;
        else if (*p == 'c')
            pick_cylinders_off = 0;
    }
}

int component_handle_position(Vector *screen, Vector *world, int bead)
{
    int w = 0, h = 0;
    edit_upcalls.view_window_size(&w, &h);
    Vector centre{w * 0.5, h * 0.5, 0.0};
    int next = bead_next[bead];
    Vector mid, p1, p2, p3;
    midpoint_vector(&mid, &bead_positions[bead], &bead_positions[next]);
    project_flat(&p1, &bead_positions[bead]);
    project_flat(&p2, &bead_positions[next]);
    project_flat(&p3, &mid);
    sub_vector(&p1, &p1, &centre);
    sub_vector(&p2, &p2, &centre);
    sub_vector(&p3, &p3, &centre);
    Vector e, n{0, 0, 0}, t, v;
    sub_vector(&e, &p2, &p1);
    // A first edge seen end on, or a midpoint on the window centre, gives
    // the handle no side to stand on: the component has none this frame.
    if (length_vector(&e) < 1e-9 || length_vector(&p3) < 1e-9)
        return 0;
    normalize_vector(&n, &p3);
    cross_vector(&t, &n, &e);
    cross_vector(&v, &e, &t);
    double len = length_vector(&v);
    if (len < 1e-12)
        return 0;
    mult_vector(&v, &v, HANDLE_OFFSET / len);
    add_vector(screen, &p3, &v);
    add_vector(screen, screen, &centre);
    screen->z = component_handle_depth;
    edit_upcalls.unproject_point(world, screen);
    return 1;
}

// The mouse point of the present cylinder pass.
static Vector cylinder_pass_point;

void pick_cylinder_callback(int bead, int)
{
    Vector a, b;
    project_flat(&a, &bead_positions[bead]);
    project_flat(&b, &bead_positions[bead_next[bead]]);
    if (point_in_segment_strip_xy(&a, &b, &cylinder_pass_point, pick_radius)) {
        hover_index = bead;
        hover_kind = HOVER_CYLINDER;
    }
}

void pick_at_mouse(int x, int y)
{
    Vector m = mouse_window_point(x, y);
    hover_kind = HOVER_NONE;
    hover_index = -1;
    double best = PICK_NONE_DISTANCE;
    if ((edit_show_flags & SHOW_COMPONENT_HANDLES) && component_count > 0) {
        for (int c = 0; c < component_count; ++c) {
            const Component &k = component_table[c];
            if (k.first > k.last)
                continue;
            Vector s, world;
            if (!component_handle_position(&s, &world, k.first))
                continue;
            s.z = 0.0;
            double d = distance_vector(&s, &m);
            if (d <= pick_radius && d < best) {
                best = d;
                hover_index = c;
                hover_kind = HOVER_HANDLE;
            }
        }
    }
    if (hover_kind != HOVER_HANDLE) {
        if (bead_count > 0 && !pick_beads_off) {
            for (int i = 0; i < bead_count; ++i) {
                *edit_upcalls.projection_cache_state = 1;
                Vector p;
                project_flat(&p, &bead_positions[i]);
                double d = distance_vector(&p, &m);
                if (d <= pick_radius && d < best) {
                    best = d;
                    hover_index = i;
                    hover_kind = HOVER_BEAD;
                }
            }
        }
        if (hover_kind == HOVER_NONE && !pick_cylinders_off) {
            cylinder_pass_point = m;
            for_each_edge(pick_cylinder_callback);
        }
    }
    if (hover_kind != hover_reported[0] || hover_index != hover_reported[1]) {
        edit_upcalls.post_redisplay();
        hover_reported[0] = hover_kind;
        hover_reported[1] = hover_index;
    }
}

void mouse_to_world_ray(int x, int y, Vector *point, Vector *direction)
{
    if (*edit_upcalls.projection_cache_state)
        edit_upcalls.update_projection_cache();
    Vector w = mouse_window_point(x, y), q;
    *direction = Vector{0, 0, 1};
    edit_upcalls.unproject_point(point, &w);
    w.z = 1.0;
    edit_upcalls.unproject_point(&q, &w);
    Vector d;
    sub_vector(&d, point, &q);
    normalize_vector(direction, &d);
}

int nearest_bead_to_ray(const Vector *point, const Vector *direction)
{
    int best_bead = 0;
    double best = -1.0;
    for (int i = 0; i < bead_count; ++i) {
        Vector u;
        sub_vector(&u, &bead_positions[i], point);
        double len = length_vector(&u);
        // A bead on the ray's own point has no direction from it: it is
        // seen along the ray.
        double value = len > 0.0 ? fabs(dot_vector(direction, &u)) / len : 1.0;
        if (sv::Debug) {
            char line[64];
            snprintf(line, sizeof line, "%d:  %f\n", i, value);
            print_message(line);
        }
        if (value > best) {
            best = value;
            best_bead = i;
        }
    }
    return best_bead;
}

int bead_under_mouse(int x, int y)
{
    Vector point, direction;
    mouse_to_world_ray(x, y, &point, &direction);
    return nearest_bead_to_ray(&point, &direction);
}

int component_under_mouse(int x, int y)
{
    if (bead_count <= 0)
        return 0;
    return component_of_bead(bead_under_mouse(x, y));
}
