// Diffusion-limited aggregation: random walkers step about a cluster of
// segments grown from a seed (the link, a point or a segment); a walker
// that comes within the threshold of the cluster sticks as a new segment
// from the nearest cluster point to itself and starts again on a sphere
// around the cluster.  The `dla` command and the cluster's drawing.
//
// The capture test looks at a segment only when its midpoint lies within
// 1.5 thresholds of the walker; the midpoints are kept in a flat array of
// their own so that this test over the whole cluster is one tight loop.
#include "extras/extras.h"

#include <GL/gl.h>

#include <vector>

#include "common/common.h"
#include "common/settings_vars.h"
#include "model/link.h"
#include "model/segment.h"

int dla_on = 0;

// One piece of the cluster. For a captured walker, a is the nearest cluster point and b the place
// where the walker stuck; a seed given as a single point has a equal to b.
struct DlaSegment {
    Vector a, b;
};

std::vector<DlaSegment> dla_segments;
// Entry k is the midpoint of dla_segments[k]. The capture test finds a segment by the index of its
// midpoint, so both arrays must be extended and cleared together.
std::vector<Vector> dla_midpoints;
std::vector<Vector> dla_walkers;
// Largest distance of a segment midpoint from the origin. It only grows as segments are added,
// until dla_reset sets it back to zero.
double dla_cluster_radius = 0.0;
double dla_threshold = 0.1;
// Square of 1.5 thresholds: (1.5 * 0.1)^2 = 0.0225. It is compared with squared distances, which
// spares a square root per segment, and has to be recomputed whenever dla_threshold changes.
double dla_capture_radius2 = 0.0225;
double dla_step_size = 0.05;
int dla_luxo = 0;
int dla_2d = 0;

int dla_segment_count() { return static_cast<int>(dla_segments.size()); }

void dla_segment_ends(int k, Vector *a, Vector *b)
{
    *a = dla_segments[k].a;
    *b = dla_segments[k].b;
}

// Seeds and captures both enter the cluster here, which keeps the midpoints in step and the radius
// up to date. A segment from (0,0,0) to (2,0,0) has its midpoint at distance 1 and raises a radius
// of 0.5 to 1.
void dla_add_segment(const Vector &a, const Vector &b)
{
    Vector m;
    set_vector(&m, (a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
    dla_segments.push_back({a, b});
    dla_midpoints.push_back(m);
    double r = length_vector(&m);
    if (r > dla_cluster_radius)
        dla_cluster_radius = r;
    sv::dirty = 1;
}

// In 2d mode z is zeroed without scaling back to unit length, so a step leaves the walker's z
// alone and may be shorter than asked for.
static void dla_direction(Vector *v)
{
    random_unit_vector(v);
    if (dla_2d)
        v->z = 0.0;
}

void dla_respawn(Vector *w)
{
    dla_direction(w);
    // The sphere is centred on the origin and lies 8% beyond the farthest midpoint: a radius of 1
    // gives a distance of 1.08 in 3d.
    mult_vector(w, w, 1.08 * dla_cluster_radius);
}

void dla_reset()
{
    dla_segments.clear();
    dla_midpoints.clear();
    dla_walkers.clear();
    dla_threshold = 0.1;
    dla_capture_radius2 = 2.25 * dla_threshold * dla_threshold;
    dla_step_size = 0.05;
    dla_cluster_radius = 0.0;
    dla_2d = 0;
}

void dla_sweeps(int count)
{
    for (int sweep = 0; sweep < count; ++sweep) {
        for (Vector &w : dla_walkers) {
            Vector v;
            dla_direction(&v);
            mult_vector(&v, &v, rand_uniform() * dla_step_size);
            add_vector(&w, &w, &v);
            double best = 1e19;
            Vector keep = w;
            // Pointer and count are fetched anew for each walker: dla_add_segment may reallocate
            // the vector, and a later walker of the same sweep can stick to a segment that an
            // earlier one has just added.
            const Vector *mid = dla_midpoints.data();
            const size_t n = dla_midpoints.size();
            for (size_t s = 0; s < n; ++s) {
                double dx = mid[s].x - w.x, dy = mid[s].y - w.y, dz = mid[s].z - w.z;
                if (dx * dx + dy * dy + dz * dz >= dla_capture_radius2)
                    continue;
                Vector q;
                double d = closest_point_on_segment(&q, &w, &dla_segments[s].a, &dla_segments[s].b);
                // The midpoint test only preselects; the true distance decides and the closest
                // segment wins. keep is set together with best, so it is a cluster point whenever
                // best is below the threshold.
                if (d < best && d < dla_threshold) {
                    best = d;
                    keep = q;
                }
            }
            if (best < dla_threshold) {
                dla_add_segment(keep, w);
                dla_respawn(&w);
            }
        }
        if (count > 1 && check_user_interrupt(0, 0, 0, 0))
            break;
    }
    sv::dirty = 0;
}

void draw_dla()
{
    if (dla_luxo) {
        if (extras_upcalls.draw_cylinder)
            for (const DlaSegment &s : dla_segments)
                extras_upcalls.draw_cylinder(&s.a, &s.b, sv::cyl_rad);
    } else {
        glDisable(GL_LIGHTING);
        glColor3f(0, 1, 0);
        glBegin(GL_LINES);
        for (const DlaSegment &s : dla_segments) {
            glVertex3d(s.a.x, s.a.y, s.a.z);
            glVertex3d(s.b.x, s.b.y, s.b.z);
        }
        glEnd();
    }
    // Lighting is switched off here as well because the cylinder branch does not do it.
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    for (const Vector &w : dla_walkers)
        glVertex3d(w.x, w.y, w.z);
    glEnd();
    glEnable(GL_LIGHTING);
}

int dla_command(CommandArgs &args)
{
    const int n = args.nargs;
    if (n == 0) {
        dla_sweeps(1000);
        return 1;
    }
    const char *w = args.words[1];
    // words[1] is the option, while kinds, ints and reals count from 0: words[1] goes with
    // ints[0], words[2] with reals[1].
    if (n == 1 && args.kinds[0] == KIND_INTEGER) {
        dla_sweeps(args.ints[0]);
    } else if (match_prefix(w, "init")) {
        // Tried before `info', so the short forms `i' and `in' mean init and empty the cluster.
        dla_reset();
    } else if (match_prefix(w, "info")) {
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "%d segment, %d point, %f radius\n",
                 static_cast<int>(dla_segments.size()), static_cast<int>(dla_walkers.size()), dla_cluster_radius);
        print_message(format_buffer);
    } else if (match_prefix(w, "seed")) {
        if (n == 2 && match_prefix(args.words[2], "knot")) {
            if (bead_count == 0) {
                complain("!nothing to use for seed");
                return 1;
            }
            for (int c = 0; c < component_count; ++c) {
                const Component &k = component_table[c];
                // A closed component also gets the segment from its last bead back to its first.
                // Beads 0 to 4 give five segments when closed and four when open.
                int end = k.closed ? k.last : k.last - 1;
                for (int i = k.first; i <= end; ++i)
                    dla_add_segment(bead_positions[i], bead_positions[bead_next[i]]);
            }
            dla_on = 1;
            // Must come after the loop, which still reads the bead positions.
            execute_command_text("delete all");
        } else if (n == 2 && match_prefix(args.words[2], "clear")) {
            dla_segments.clear();
            dla_midpoints.clear();
            sv::dirty = 1;
        } else if (n == 4) {
            Vector p = {args.reals[1], args.reals[2], args.reals[3]};
            dla_add_segment(p, p);
        } else if (n == 7) {
            Vector a = {args.reals[1], args.reals[2], args.reals[3]};
            Vector b = {args.reals[4], args.reals[5], args.reals[6]};
            dla_add_segment(a, b);
        } else {
            complain("!invalid usage of command");
        }
    } else if (match_prefix(w, "points")) {
        if (n == 2 && match_prefix(args.words[2], "knot")) {
            if (bead_count == 0) {
                complain("!nothing to use for points");
                return 1;
            }
            // Replaces any earlier walkers with copies of the bead positions, so the link can be
            // deleted afterwards.
            dla_walkers.assign(bead_positions, bead_positions + bead_count);
            dla_on = 1;
            sv::dirty = 1;
            execute_command_text("delete all");
        } else if (n == 2 && match_prefix(args.words[2], "clear")) {
            dla_walkers.clear();
            sv::dirty = 1;
        } else {
            complain("!invalid usage of command");
        }
    } else if (match_prefix(w, "luxo")) {
        if (n >= 2 && match_prefix(args.words[2], "on"))
            dla_luxo = 1;
        else if (n >= 2 && match_prefix(args.words[2], "off"))
            dla_luxo = 0;
        else if (n >= 2 && match_prefix(args.words[2], "toggle"))
            dla_luxo = !dla_luxo;
        sv::dirty = 1;
    } else if (match_prefix(w, "compact")) {
        for (Vector &p : dla_walkers)
            if (length2_vector(&p) > dla_cluster_radius)
                dla_respawn(&p);
        sv::dirty = 1;
    } else if (match_prefix(w, "2d")) {
        if (n >= 2)
            dla_2d = args.ints[1] != 0;
        print_message(dla_2d ? "2d mode is on\n" : "2d mode is off\n");
    } else if ((match_prefix(w, "threshold") || match_prefix(w, "stepsize")) && !args_real_from(args, 1)) {
        return 1;
    } else if (match_prefix(w, "threshold")) {
        if (n >= 2) {
            dla_threshold = args.reals[1];
            // Keeps the preselection in step with the threshold: 0.2 gives 0.09, the square of
            // 0.3.
            dla_capture_radius2 = 2.25 * dla_threshold * dla_threshold;
        }
        print_message_f("DLA threshold is %f\n", dla_threshold);
    } else if (match_prefix(w, "stepsize")) {
        if (n >= 2)
            dla_step_size = args.reals[1];
        print_message_f("DLA stepsize is %f\n", dla_step_size);
    } else {
        complain_s("!unknown option `%s'", w);
    }
    return 1;
}
