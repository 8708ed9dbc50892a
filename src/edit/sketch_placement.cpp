// Where a sketched bead goes in space (see sketch.h for the picture).
//
// Heights: the plane z0 = +alpha (side 1, over) or -alpha (side 0, under);
// c = 1.1 x `close` is the room left between crossing strands.  The
// crossing scans look at the xy projection only, since sketch mode looks
// down the z axis.
#include <cmath>
#include <cstdio>

#include "edit/edit.h"
#include "edit/upcalls.h"
#include "model/link.h"
#include "model/segment.h"
#include "model/upcalls.h"

int sketch_last_bead_point[2] = {-1022, -1022};
void (*sketch_mouse_ray)(int x, int y, Vector *point, Vector *direction) = mouse_to_world_ray;

// The crossing scan's state, read by its per-edge callback.
static Vector scan_start, scan_end;
static int scan_limit;
static int scan_found;
static double scan_lowest, scan_highest;

static double lift_room()
{
    return SKETCH_LIFT_FACTOR * sv::close;
}

// Moves the point by a random vector of coordinates in +-0.001 x `close`.
static void add_jitter(Vector *p)
{
    const double r = 0.001 * sv::close;
    p->x += rand_real(-r, r);
    p->y += rand_real(-r, r);
    p->z += rand_real(-r, r);
}

static Vector ray_at_height(const Vector &p, const Vector &d, double z)
{
    double t = (z - p.z) / d.z;
    return Vector{p.x + t * d.x, p.y + t * d.y, z};
}

static void crossing_scan_edge(int i, int)
{
    if (i >= scan_limit)
        return;
    int j = bead_next[i];
    Vector a = bead_positions[i], b = bead_positions[j];
    a.z = b.z = 0;
    if (!seg_intersect_xy(&a, &b, &scan_start, &scan_end, nullptr, nullptr, nullptr))
        return;
    scan_found = 1;
    scan_lowest = std::fmin(scan_lowest, std::fmin(bead_positions[i].z, bead_positions[j].z));
    scan_highest = std::fmax(scan_highest, std::fmax(bead_positions[i].z, bead_positions[j].z));
}

// Which edges below the limit cross the segment s1-s2 in the xy
// projection, and the lowest and highest z of their ends (both start at 0).
static int crossing_scan(const Vector &s1, const Vector &s2, int limit, double *lo, double *hi)
{
    scan_start = s1;
    scan_end = s2;
    scan_start.z = scan_end.z = 0;
    scan_limit = limit;
    scan_found = 0;
    scan_lowest = scan_highest = 0;
    for_each_edge(crossing_scan_edge);
    *lo = scan_lowest;
    *hi = scan_highest;
    return scan_found;
}

// Appends bead n = bead_count to the component being sketched, or starts
// a new open component with it.
static void append_sketch_bead()
{
    int n = bead_count;
    if (sketch_bead_count > 0) {
        Component &k = component_table[component_count - 1];
        bead_next[n - 1] = n;
        bead_prev[n] = n - 1;
        bead_prev[k.first] = n;
        bead_next[n] = k.first;
        k.last = n;
    } else {
        Component &k = component_table[component_count];
        k.first = k.last = n;
        k.closed = 0;
        k.flags = 0;
        bead_prev[n] = bead_next[n] = n;
        ++component_count;
    }
    bead_velocities[n] = Vector{0, 0, 0};
    bead_forces[n] = Vector{0, 0, 0};
    bead_mass_factors[n] = 1.0;
    ++sketch_bead_count;
    ++bead_count;
    refresh_link_counts();
}

static void redraw_after_sketch_change()
{
    if (edit_upcalls.redisplay_window)
        edit_upcalls.redisplay_window(0);
    if (model_upcalls.map_open && *model_upcalls.map_open && model_upcalls.map_update)
        model_upcalls.map_update();
}

int sketch_new_bead(int side, int x, int y)
{
    if (bead_count >= bead_capacity) {
        complain("!Too many beads.");
        return side;
    }
    // A new component needs a free record of the component table.
    if (sketch_bead_count == 0 && component_count >= component_capacity) {
        complain("!Too many components.");
        return side;
    }
    double dx = x - sketch_last_bead_point[0], dy = y - sketch_last_bead_point[1];
    if (std::sqrt(dx * dx + dy * dy) < SKETCH_MIN_BEAD_DISTANCE)
        return side;
    sketch_last_bead_point[0] = x;
    sketch_last_bead_point[1] = y;
    append_sketch_bead();
    side = place_bead(side, x, y);
    const Vector &p = bead_positions[bead_count - 1];
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Bead #%d at (%.3f, %.3f, %.3f)\n", bead_count - 1, p.x, p.y,
             p.z);
    print_message(message_buffer);
    redraw_after_sketch_change();
    check_sketch_tables("new bead");
    return side;
}

int place_bead(int side, int x, int y)
{
    if (!graphics_enabled)
        return side;
    Vector p, d;
    sketch_mouse_ray(x, y, &p, &d);
    return place_bead_on_ray(side, p, d);
}

static bool edge_is_safe(int bead, int before)
{
    if (!edit_upcalls.is_move_self_avoiding)
        return true;
    return edit_upcalls.is_move_self_avoiding(&bead_positions[bead], bead, before,
                                              component_of_bead(bead)) != 0;
}

int place_bead_on_ray(int side, const Vector &ray_point, const Vector &ray_direction)
{
    const int n = bead_count - 1;
    const int b = n - 1, a = n - 2;
    const double c = lift_room();
    double z0 = side == 1 ? sv::alpha : -sv::alpha;
    if (pivot_to_end)
        z0 = 0;
    const Vector q = ray_at_height(ray_point, ray_direction, z0);
    if (pivot_to_end) {
        bead_positions[n] = q;
        return side;
    }

    if (sketch_bead_count == 1) {
        // A new component starts clear of every strand near the ray.
        double lo = z0, hi = z0;
        for (int i = 0; i < n; ++i) {
            Vector v, along;
            sub_vector(&v, &bead_positions[i], &q);
            mult_vector(&along, &ray_direction, dot_vector(&v, &ray_direction));
            sub_vector(&v, &v, &along);
            if (length_vector(&v) <= sv::close) {
                lo = std::fmin(lo, bead_positions[i].z - c);
                hi = std::fmax(hi, bead_positions[i].z + c);
            }
        }
        bead_positions[n] = ray_at_height(ray_point, ray_direction, z0 < 0 ? lo : hi);
        return side;
    }

    if (bead_prev[n] != b) {
        complain("!Bad data in place_bead.");
        show_alert("Very bad data in place_bead.", "OK", "OK");
    }
    double lo1, hi1, lo2 = 0, hi2 = 0;
    const int crossed1 = crossing_scan(bead_positions[b], q, sketch_bead_count == 2 ? b : b - 1, &lo1, &hi1);
    int crossed2 = 0;
    if (sketch_bead_count >= 3)
        crossed2 = crossing_scan(bead_positions[b], bead_positions[a], sketch_bead_count == 3 ? a : a - 1, &lo2,
                                 &hi2);

    if (crossed1 && !crossed2) {
        bead_positions[b].z = z0 >= 0 ? std::fmax(hi1 + c, z0) : std::fmin(lo1 - c, z0);
        add_jitter(&bead_positions[b]);
    }
    int last = n;
    if (crossed1 && crossed2) {
        // Both edges at B cross strands: a bead over (or under) B carries
        // the new edge across.  The arena must keep room for it.
        if (bead_count >= bead_capacity) {
            complain("!Too many beads.");
            sketch_delete_last_bead();
            return side;
        }
        append_sketch_bead();
        last = n + 1;
        Vector &m = bead_positions[n];
        m = bead_positions[b];
        if (z0 >= 0)
            m.z = std::fmax(std::fmax(std::fmax(hi1, hi2) + c, z0), bead_positions[b].z + c);
        else
            m.z = std::fmin(std::fmin(std::fmin(lo1, lo2) - c, z0), bead_positions[b].z - c);
        add_jitter(&m);
        if (!edge_is_safe(n, b)) {
            sketch_delete_last_bead();
            sketch_delete_last_bead();
            return side;
        }
    }
    bead_positions[last] = q;
    add_jitter(&bead_positions[last]);
    if (!edge_is_safe(last, last - 1)) {
        sketch_delete_last_bead();
        return side;
    }
    return crossed1 ? !side : side;
}

void sketch_delete_last_bead()
{
    if (!sketching) {
        show_alert("Not sketching, press `Draw' to sketch.", "OK", "OK");
        execute_command_text("panel set 0");
        return;
    }
    if (sketch_bead_count == 0) {
        if (component_count == 0) {
            complain("!No beads to delete.\n");
            return;
        }
        const Component &k = component_table[component_count - 1];
        sketch_bead_count = k.last - k.first + 1;
    }
    Component &k = component_table[component_count - 1];
    if (k.last > k.first) {
        k.closed = 0;
        k.last = bead_count - 2;
        bead_prev[k.first] = k.last;
        bead_next[k.last] = k.first;
    } else
        --component_count;
    --bead_count;
    --sketch_bead_count;
    refresh_link_counts();
    redraw_after_sketch_change();
    print_message_d("Bead number #%d deleted.\n", bead_count);
    check_sketch_tables("delete bead");
}
