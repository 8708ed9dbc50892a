// The DNA looping search: two sites of a protein complex on the utility
// sphere, each with two ends, and the two DNA loops that join them outside
// the sphere, built as Bezier arcs and measured by their average crossing
// number.  The `ldna` command sets the limits, runs the search and hands
// the other options to the results and drawing modules.
//
// A trial works in unit-sphere coordinates; the built loops lie at c + R p.
// Trials write the beads in place (no allocation once the first trial has
// sized the scratch arrays), so a search runs thousands of trials a second.
#include <cmath>
#include <cstring>
#include <vector>

#include "common/common.h"
#include "construct/families.h"
#include "model/link.h"
#include "model/load.h"
#include "model/primitives.h"
#include "model/vector.h"
#include "physics/collision.h"
#include "physics/measures.h"
#include "physics/upcalls.h"
#include "tools/tools.h"
#include "tools/upcalls.h"

// This one state carries the limits set by the command, the end points and directions picked by
// the current trial, and the measurements of the loops built from them. A trial overwrites the
// geometry before it knows whether it will succeed, so after a failed search these fields describe
// a rejected attempt; dnal_present tells the two cases apart.
LdnaState ldna;

namespace {

constexpr double DEG = M_PI / 180.0;
constexpr double NO_TIME_LIMIT = 3225098419.2;
constexpr int NO_TRIAL_LIMIT = 1123456789;
constexpr int PAIR_TRIES = 21;
// Serves twice in the arc fit: the first handle length is the target divided by it, and it is the
// factor by which the handle grows or shrinks until the target is bracketed.
constexpr double BEZIER_STEP = 1.4;
constexpr int BEZIER_ROUNDS = 20;
// The end beads lie on the sphere; rounding may put them a hair inside.
constexpr double SPHERE_SLACK = 1e-9;

// Holds the curve of the latest bezier_length call. It grows to the largest edge count asked for
// and is not shrunk.
std::vector<Vector> bezier_scratch;

void verbose_message(const char *text)
{
    if (sv::verbose)
        print_message(text);
}

void print_message_d_verbose(const char *format, int value)
{
    if (sv::verbose)
        print_message_d(format, value);
}

// Uniform on the cap of half-angle cone / 2 around the unit vector axis.
void cap_vector(Vector *dst, const Vector *axis, double cone_radians)
{
    Vector local, p, q, helper = {1, 0, 0};
    random_cone_vector(&local, cone_radians);
    // The helper must not be nearly parallel to the axis, or the cross product below shrinks
    // towards zero and normalizing it loses precision. At |x| = 0.9 the product with the x axis
    // still has length 0.44; beyond that the y axis gives more than 0.9.
    if (fabs(axis->x) > 0.9)
        helper = Vector{0, 1, 0};
    cross_vector(&p, axis, &helper);
    normalize_vector(&p, &p);
    // No normalizing is needed here: axis and p are perpendicular unit vectors, so their product
    // already has unit length.
    cross_vector(&q, axis, &p);
    // Turns the sample from the frame of the z axis into the frame p, q, axis, with local.z
    // becoming the part along the axis.
    set_vector(dst, local.x * p.x + local.y * q.x + local.z * axis->x, local.x * p.y + local.y * q.y + local.z * axis->y,
               local.x * p.z + local.y * q.z + local.z * axis->z);
}

// Gives radians, and needs two vectors of nonzero length because it divides by both. The clamp
// catches a cosine such as 1.0000000002, which rounding can produce for parallel vectors and for
// which acos would return NaN.
double angle_between(const Vector *a, const Vector *b)
{
    double c = dot_vector(a, b) / (length_vector(a) * length_vector(b));
    return acos(c > 1 ? 1 : c < -1 ? -1 : c);
}

// Here n counts edges, not points: p[0] to p[n] are read, so the array must hold n + 1 points.
double polygon_length(const Vector *p, int n)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += distance_vector(&p[i], &p[i + 1]);
    return s;
}

// Places the inner control points at distance h along the end directions and measures the
// resulting polygon. The points stay in the scratch array, which must already hold n + 1 of them;
// the arc fit relies on this and uses the curve of its last call without rebuilding it.
double bezier_length(int n, const Vector *a, const Vector *da, const Vector *b, const Vector *db, double h)
{
    Vector p1, p2;
    set_vector(&p1, a->x + h * da->x, a->y + h * da->y, a->z + h * da->z);
    set_vector(&p2, b->x + h * db->x, b->y + h * db->y, b->z + h * db->z);
    bezier_points(bezier_scratch.data(), n, a, &p1, &p2, b);
    return polygon_length(bezier_scratch.data(), n);
}

// Both ends of the window are allowed values: with a window of 1 to 2, an ACN of exactly 2 passes.
bool window_refuses(double acn, double lo, double hi)
{
    return acn > hi || acn < lo;
}

} // namespace

// With no utility sphere the radius falls back to 1 and the centre to the origin, which makes
// unit-sphere and world coordinates the same.
double ldna_sphere_radius()
{
    return physics_upcalls.utility_sphere ? physics_upcalls.utility_sphere->radius : 1.0;
}

Vector ldna_sphere_centre()
{
    return physics_upcalls.utility_sphere ? physics_upcalls.utility_sphere->centre : Vector{0, 0, 0};
}

// Copies n world-space points to the end of the bead array as one open, unnamed component. When
// room cannot be made it returns without reporting anything, so a caller has to look at
// component_count to learn whether the component was added.
void ldna_append_component(const Vector *points, int n)
{
    if (bead_count + n + BEAD_ARRAY_SLACK > bead_capacity || component_count + 1 >= component_capacity)
        if (!check_room_for_construction(n, 1, 0))
            return;
    for (int i = 0; i < n; ++i)
        bead_positions[bead_count + i] = points[i];
    int c = component_count++;
    Component &k = component_table[c];
    k.first = bead_count;
    // The last index is inclusive, so a component of n beads has last - first = n - 1 edges.
    k.last = bead_count + n - 1;
    k.closed = 0;
    k.name[0] = '\0';
    bead_count += n;
    relink_component(c);
}

// Resets the counts and leaves the storage as it is, so the next append starts again at bead 0
// without allocating.
void ldna_empty_link()
{
    bead_count = component_count = 0;
    sv::dirty = sv::locdirty = 1;
}

// With exclude set, the crossings of a loop with itself are left out. Either measure also leaves
// its writhe in writhe_sum, which callers must read before another ACN call replaces it.
double ldna_acn(int pieces)
{
    return ldna.exclude ? acn_split_between_components(pieces) : acn_split_gauss(pieces);
}

// The angle and its cosine must change together, since trials compare cosines and reports print
// the angle. The zone list is marked stale because it depends on this limit.
void ldna_set_close(double degrees)
{
    ldna.close_angle = degrees;
    ldna.cos_close = cos(degrees * DEG);
    ldna_zone_list_valid = 0;
}

// Takes the limits in either order. Cosine falls as the angle rises from 0 to 180 degrees, so
// cos_intangle_min is the larger of the two cosines: limits of 0 and 90 give 1 and 0.
void ldna_set_intangle(double a, double b)
{
    ldna.intangle_min = std::min(a, b);
    ldna.intangle_max = std::max(a, b);
    ldna.cos_intangle_min = cos(ldna.intangle_min * DEG);
    ldna.cos_intangle_max = cos(ldna.intangle_max * DEG);
}

// Finds the handle length h for which the arc from a to b, cut into n edges, has the target
// length, then appends the arc to the link in world coordinates. Points and target are in sphere
// radii. Returns 0, with nothing appended, when the arc cannot be fitted.
int dna_fit_bezier_arc(const Vector *a, const Vector *da, const Vector *b, const Vector *db, int n, double target)
{
    // No curve between two points is shorter than the straight line, so a target below that
    // distance is hopeless.
    if (n < 1 || distance_vector(a, b) > target)
        return 0;
    if ((int)bezier_scratch.size() < n + 1)
        bezier_scratch.resize((size_t)n + 1);
    // The accepted error is 0.2 percent of the target: a length of 5 may come out anywhere between
    // 4.99 and 5.01.
    const double tolerance = 0.002 * target;
    double h = target / BEZIER_STEP;
    double len = bezier_length(n, a, da, b, db, h);
    double h_lo = 0, h_hi = 0, len_lo = 0, len_hi = 0;
    bool have_lo = false, have_hi = false;
    int rounds = 0;
    // The search first brackets the target, then bisects, taking a longer handle to mean a longer
    // arc. For a target of 5, h starts at 3.571; if that arc is too long h drops to 2.551, and if
    // that one is too short the next try is the midpoint, 3.061.
    while (fabs(len - target) >= tolerance) {
        if (len < target)
            h_lo = h, len_lo = len, have_lo = true;
        else
            h_hi = h, len_hi = len, have_hi = true;
        if (have_lo && have_hi && len_hi - len_lo < tolerance)
            break;
        // Bounds the work for a geometry that will not converge; the trial is then given up, which
        // costs less than refining it further.
        if (++rounds > BEZIER_ROUNDS)
            return 0;
        if (!have_lo)
            h /= BEZIER_STEP;
        else if (!have_hi)
            h *= BEZIER_STEP;
        else
            h = 0.5 * (h_lo + h_hi);
        len = bezier_length(n, a, da, b, db, h);
    }
    // The fit is done in unit coordinates and the result is moved to the real sphere in place.
    // From here on the scratch points are world positions, and their length is r times the fitted
    // one.
    const Vector c = ldna_sphere_centre();
    const double r = ldna_sphere_radius();
    for (int i = 0; i <= n; ++i) {
        Vector &p = bezier_scratch[(size_t)i];
        set_vector(&p, c.x + r * p.x, c.y + r * p.y, c.z + r * p.z);
    }
    ldna_append_component(bezier_scratch.data(), n + 1);
    return 1;
}

// Gives a length in world units along an open chain, with no closing edge. make_loop divides it by
// the sphere radius to compare with the requested lengths.
double ldna_component_length(int c)
{
    const Component &k = component_table[c];
    return polygon_length(&bead_positions[k.first], k.last - k.first);
}

void ldna_recolour()
{
    if (sv::auto_colour)
        spread_component_hues();
    else
        TOOLS_UPCALL(auto_colour_components, 0);
}

// Rebuilds the link as two loops from the stored geometry. The inverse type joins u0 to w0 and v0
// to t0; the direct type joins u0 to v0 and w0 to t0. With check nonzero the ACN window of that
// type is enforced too. Returns 1 when the loops pass, and dna_loop_type is nonzero only in that
// case.
int make_loop(int type, int check, double r2)
{
    const double shorter = std::min(ldna.length0, ldna.length1), longer = std::max(ldna.length0, ldna.length1);
    // Target lengths read from a file may be anything: no loop has a length
    // that is not positive.
    if (!(shorter > 0) || !std::isfinite(longer) || ldna.nedges * longer / shorter > 1e6)
        return 0;
    // The longer loop gets edges in proportion to its length, so that edges are about equally long
    // in both. With 40 edges for a length of 5, a loop of length 10 gets 80.
    const int n_long = (int)lround(ldna.nedges * longer / shorter);
    ldna.edges0 = ldna.length0 <= ldna.length1 ? ldna.nedges : n_long;
    ldna.edges1 = ldna.length0 <= ldna.length1 ? n_long : ldna.nedges;
    ldna_empty_link();
    dna_loop_type = 0;
    const LdnaState &s = ldna;
    if (type == LDNA_INVERSE) {
        if (!dna_fit_bezier_arc(&s.u0, &s.dir_u, &s.w0, &s.dir_w, s.edges0, s.length0) ||
            !dna_fit_bezier_arc(&s.v0, &s.dir_v, &s.t0, &s.dir_t, s.edges1, s.length1))
            return 0;
    } else {
        if (!dna_fit_bezier_arc(&s.u0, &s.dir_u, &s.v0, &s.dir_v, s.edges0, s.length0) ||
            !dna_fit_bezier_arc(&s.w0, &s.dir_w, &s.t0, &s.dir_t, s.edges1, s.length1))
            return 0;
    }
    // The arc fit reports success even if its append found no room, so the count is what shows a
    // missing loop.
    if (component_count != 2)
        return 0;
    const Vector c = ldna_sphere_centre();
    const double floor2 = r2 * (1.0 - SPHERE_SLACK);
    // Tests bead positions against the sphere, comparing squared distances to avoid a square root
    // per bead.
    for (int i = 0; i < bead_count; ++i) {
        Vector d;
        sub_vector(&d, &bead_positions[i], &c);
        if (dot_vector(&d, &d) < floor2)
            return 0;
    }
    // The order of these two declarations matters: writhe_sum is filled by the ACN call before it.
    const double acn = ldna_acn(ldna.acnsplit), writhe = writhe_sum;
    const double r = sqrt(r2);
    LdnaLoops &loops = type == LDNA_INVERSE ? ldna.inv : ldna.dir;
    // The measurements are stored ahead of the window test, so they are also overwritten by a
    // trial that is then refused.
    loops.acn = acn;
    loops.writhe = writhe;
    loops.length[0] = ldna_component_length(0) / r;
    loops.length[1] = ldna_component_length(1) / r;
    if (type == LDNA_INVERSE) {
        // End points are on the unit sphere, so these straight distances are already in sphere
        // radii, the same unit as the lengths above.
        loops.separation[0] = distance_vector(&s.u0, &s.w0);
        loops.separation[1] = distance_vector(&s.v0, &s.t0);
    } else {
        loops.separation[0] = distance_vector(&s.u0, &s.v0);
        loops.separation[1] = distance_vector(&s.w0, &s.t0);
    }
    if (check) {
        if (type == LDNA_INVERSE ? window_refuses(acn, s.acni_min, s.acni_max)
                                 : window_refuses(acn, s.acnd_min, s.acnd_max))
            return 0;
    }
    // Comes after the sphere and window tests, so candidates those reject do not reach it.
    if (!is_position_safe())
        return 0;
    dna_loop_type = type;
    ldna_recolour();
    return 1;
}

// Method 1: the geometry of the default method; false when the trial fails
// before any loop is built.
static bool choose_default_geometry()
{
    LdnaState &s = ldna;
    // Fixing t0 at the pole and u0 in the xz plane loses no generality for the relative placement,
    // because the other site is placed at random.
    set_vector(&s.t0, 0, 0, 1);
    // One arc angle is drawn and used for both sites, so t0-u0 and v0-w0 are equally far apart.
    const double a = rand_real(s.arc_min, s.arc_max) * DEG;
    s.last_arc = a / DEG;
    set_vector(&s.u0, sin(a), 0, cos(a));
    Vector chord_tu;
    sub_vector(&chord_tu, &s.t0, &s.u0);
    normalize_vector(&chord_tu, &chord_tu);
    bool accepted = false;
    // Draws the second site until the angle between the two chords fits the limits, at most
    // PAIR_TRIES times. v0 may be anywhere on the sphere, and w0 lies at the arc angle from it in
    // a random direction phi.
    for (int k = 0; k < PAIR_TRIES && !accepted; ++k) {
        random_unit_vector(&s.v0);
        Vector p, q, helper = {1, 0, 0};
        if (fabs(s.v0.x) > 0.9)
            helper = Vector{0, 1, 0};
        cross_vector(&p, &s.v0, &helper);
        normalize_vector(&p, &p);
        cross_vector(&q, &s.v0, &p);
        const double phi = 2.0 * M_PI * rand_uniform(), ca = cos(a), sa = sin(a), cp = cos(phi), sp = sin(phi);
        set_vector(&s.w0, s.v0.x * ca + (p.x * cp + q.x * sp) * sa, s.v0.y * ca + (p.y * cp + q.y * sp) * sa,
                   s.v0.z * ca + (p.z * cp + q.z * sp) * sa);
        Vector chord_vw;
        sub_vector(&chord_vw, &s.w0, &s.v0);
        normalize_vector(&chord_vw, &chord_vw);
        // Compares the direction v0 to w0 with the direction u0 to t0. An interior angle of 0
        // means these point the same way, 180 that they are opposed.
        const double cosine = dot_vector(&chord_vw, &chord_tu);
        s.interior_angle = acos(cosine > 1 ? 1 : cosine < -1 ? -1 : cosine) / DEG;
        // The bounds look swapped because a larger angle has a smaller cosine. For limits of 0 to
        // 90 degrees this accepts cosines from 0 to 1.
        accepted = cosine >= s.cos_intangle_max && cosine <= s.cos_intangle_min;
    }
    if (!accepted)
        return false;
    // A larger dot product means closer points, so the largest of the four is tested against the
    // limit. With a closest distance of 30 degrees the limit is 0.866, and ends 20 degrees apart,
    // at 0.940, are refused. This ends the trial; no new pair is drawn here.
    if (std::max(dot_vector(&s.t0, &s.v0), dot_vector(&s.u0, &s.v0)) > s.cos_close ||
        std::max(dot_vector(&s.t0, &s.w0), dot_vector(&s.u0, &s.w0)) > s.cos_close)
        return false;
    const double cone = s.cone * DEG, fan = s.fangle * DEG;
    // The cone directions have to be chosen first, since each fan direction is derived from the
    // cone direction of the other site: dir_w from dir_t, and dir_u from dir_v.
    cap_vector(&s.dir_t, &s.t0, cone);
    s.angle_t = angle_between(&s.dir_t, &s.t0) / DEG;
    // The fan angles are kept in radians, unlike angle_t, angle_v and last_arc, which are stored
    // in degrees.
    s.fan_w = rand_real(-fan / 2, fan / 2);
    perpendicular_at_angle(&s.dir_w, &s.dir_t, &s.w0, s.fan_w);
    cap_vector(&s.dir_v, &s.v0, cone);
    s.angle_v = angle_between(&s.dir_v, &s.v0) / DEG;
    s.fan_u = rand_real(-fan / 2, fan / 2);
    perpendicular_at_angle(&s.dir_u, &s.dir_v, &s.u0, s.fan_u);
    return true;
}

// Puts the four ends on the great circle y = 0, near the top, right, bottom and left for t0, u0,
// v0 and w0. The limits on arc, interior angle and closeness play no part here.
static void choose_planar_geometry()
{
    LdnaState &s = ldna;
    const double base[4] = {90, 0, 270, 180};
    Vector *points[4] = {&s.t0, &s.u0, &s.v0, &s.w0};
    Vector *dirs[4] = {&s.dir_t, &s.dir_u, &s.dir_v, &s.dir_w};
    for (int k = 0; k < 4; ++k) {
        // The shift covers the full fan angle to either side, not half of it: with 20 degrees, t0
        // falls between 70 and 110.
        const double theta = (base[k] + rand_real(-s.fangle, s.fangle)) * DEG;
        set_vector(points[k], cos(theta), 0, sin(theta));
    }
    for (int k = 0; k < 4; ++k)
        cap_vector(dirs[k], points[k], s.cone * DEG);
}

// Picks one geometry and builds both loop types from it, saving each as a snapshot. A refused
// inverse pair spares the work of the direct one. On success the link holds the direct loops,
// because building them replaced the inverse ones, and the search measures them from there.
int ldna_trial()
{
    dnal_present = 0;
    dna_loop_type = 0;
    const double r = ldna_sphere_radius(), r2 = r * r;
    if (ldna.method == 2)
        choose_planar_geometry();
    else if (!choose_default_geometry())
        return 0;
    if (!make_loop(LDNA_INVERSE, 1, r2))
        return 0;
    snapshot_save("inv");
    if (!make_loop(LDNA_DIRECT, 1, r2))
        return 0;
    snapshot_save("dir");
    if (ldna.method != 2) {
        // Cone settings are full opening angles, hence the half; the 2 percent leaves room for
        // rounding. A cone of 60 degrees gives a limit of 30.6.
        const double limit = 1.02 * ldna.cone / 2 * DEG;
        if (angle_between(&ldna.dir_t, &ldna.t0) > limit) {
            complain("!dir_t chosen outside its cone!!  panicking!");
            return 0;
        }
        if (angle_between(&ldna.dir_v, &ldna.v0) > limit) {
            complain("!dir_v chosen outside its cone!!  panicking!");
            return 0;
        }
    }
    return 1;
}

static void print_loops(const char *head, const LdnaLoops &loops)
{
    verbose_message(head);
    for (int k = 0; k < 2; ++k) {
        // Two ends at the same place would divide by zero, so the ratio is then printed as 0.
        const double sep = loops.separation[k];
        snprintf(message_buffer, sizeof message_buffer, "comp #%d, len %f R, sep %f R, len/sep %f; ", k,
                 loops.length[k], sep, sep > 0 ? loops.length[k] / sep : 0.0);
        verbose_message(message_buffer);
    }
}

// Runs trials until one succeeds or a limit is reached, and returns 1 on success. A positive trial
// count takes precedence and drops the time limit; otherwise a positive number of seconds applies;
// with neither, search_time does. number_word is the number as the user typed it, used to repeat
// the command.
int ldna_search(int trials, double seconds, int retry, const char *number_word)
{
    if (trials < 1 && seconds <= 0) {
        trials = NO_TRIAL_LIMIT;
        seconds = ldna.search_time;
    } else if (trials >= 1) {
        seconds = NO_TIME_LIMIT;
    } else {
        trials = NO_TRIAL_LIMIT;
    }
    char duration[64];
    format_duration(duration, seconds);
    snprintf(message_buffer, sizeof message_buffer, "trial limit = %d, time limit = %.2fs (%s)\n", trials, seconds,
             duration);
    verbose_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer, "looking for %.3f < acnI < %.3f, ", ldna.acni_min,
             ldna.acni_max);
    verbose_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer, "int angle %.2f-%.2f deg", ldna.intangle_min, ldna.intangle_max);
    verbose_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer, ", %.3f < acnD < %.3f, Nedges = %d, lengths = %.3f,%.3f R.\n",
             ldna.acnd_min, ldna.acnd_max, ldna.nedges, ldna.length0, ldna.length1);
    verbose_message(message_buffer);

    // One undo point for the whole search: the trials replace the link
    // without keeping it.
    save_undo_point();
    undo_armed = 0;
    dnal_present = 0;
    double start = 0, now = 0;
    wall_seconds(&start);
    int count = 0, ok = 0;
    while (count < trials && !ok) {
        ok = ldna_trial();
        ++count;
        // Reading the clock every 64 trials keeps its cost low but lets a search overrun its limit
        // by up to 63 trials. A success found after the limit still counts, as leaving the loop
        // does not clear ok.
        if ((count & 63) == 0 || ok) {
            wall_seconds(&now);
            if (now - start > seconds)
                break;
        }
    }
    wall_seconds(&now);
    if (ok) {
        // Set here because each trial clears it on entry.
        dnal_present = 1;
        // The link still holds the direct loops at this point. These totals include the crossings
        // within each loop, whatever the exclude setting says.
        ldna.dir.acn_total = acn_split_gauss(ldna.acnsplit);
        ldna.dir.writhe_total = writhe_sum;
        // Works on the direct loops, so it has to come before the inverse snapshot is loaded; the
        // two lines after it measure what it leaves.
        dna_make_pre_post(104);
        ldna.acn_post = acn_split_between_components(ldna.acnsplit);
        ldna.writhe_post = writhe_sum;
        snapshot_load("inv", SNAPSHOT_REPLACE);
        ldna.inv.acn_total = acn_split_gauss(ldna.acnsplit);
        ldna.inv.writhe_total = writhe_sum;
        // Leaves the direct loops as the visible result after the detour through the inverse ones.
        snapshot_load("dir", SNAPSHOT_REPLACE);
        // The record is taken once both loop types and the post form have been measured, so it
        // must stay behind those steps.
        ldna_csv_record();
        sv::svdate = 1;
        snprintf(message_buffer, sizeof message_buffer,
                 "Success after %d trials, acnA = %f, acnB = %f.  Interior angle = %.2f degrees\n", count,
                 ldna.inv.acn, ldna.dir.acn, ldna.interior_angle);
        verbose_message(message_buffer);
        print_loops("I: ", ldna.inv);
        print_loops("\nD: ", ldna.dir);
        verbose_message("\n");
    } else {
        snprintf(message_buffer, sizeof message_buffer, "Search failed after %d trials.", count);
        verbose_message(message_buffer);
        // The last failed trial may have left one or both loops in the link.
        ldna_empty_link();
        dna_loop_type = 0;
        if (retry) {
            snprintf(message_buffer, sizeof message_buffer, " Trying again in %.2f seconds...\n", 0.2);
            verbose_message(message_buffer);
            char line[160];
            // The repeat is handed to a timed command rather than looped here, so this call
            // returns between searches. Passing the original word keeps an integer a trial count
            // and a real number a time.
            snprintf(line, sizeof line, "tfunc 0.2 \"ldna try %s\"", number_word);
            execute_command_text(line);
        } else {
            verbose_message("\n");
        }
    }
    ldna_caption();
    // Guards the rate against division by zero when the clock shows no progress. 100 trials in 0.5
    // seconds print as 200.0 per second.
    const double took = now - start;
    if (took > 0) {
        snprintf(message_buffer, sizeof message_buffer, "Search took %.1f seconds (%.1f trials per second)\n", took,
                 count / took);
        verbose_message(message_buffer);
    }
    return ok;
}

// Builds both loop types again from the points and directions of the last solution, with the
// current lengths and edge count. The ACN windows are not enforced, but the arc fit, sphere and
// collision tests still apply. As after a trial, the direct loops end up in the link.
void ldna_remake()
{
    if (!dnal_present) {
        complain("!No solution found.");
        return;
    }
    print_message("Remaking loops with new parameters, may change ACN.\n");
    const double r = ldna_sphere_radius();
    if (!make_loop(LDNA_INVERSE, 0, r * r)) {
        complain("!make_loop(INVERSE) failed for some reason.");
        return;
    }
    snapshot_save("inv");
    if (!make_loop(LDNA_DIRECT, 0, r * r)) {
        complain("!make_loop(DIRECT) failed for some reason.");
        return;
    }
    snapshot_save("dir");
}

// Gives the beads near both ends of each component their own mass factors, working inwards, and
// resets the rest to 1. The end beads get 0 and the given masses follow: with a single mass of
// 0.5, beads 0 and 10 of an 11-bead loop get 0, beads 1 and 9 get 0.5.
void ldna_mass(const double *masses, int count)
{
    for (int i = 0; i < bead_count; ++i)
        bead_mass_factors[i] = 1.0;
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        for (int j = 0; j <= count; ++j) {
            const int a = k.first + j, b = k.last - j;
            // The two indices have crossed, so a short component ignores the remaining masses.
            // When they are equal the middle bead is set once more to the same value.
            if (a > b)
                break;
            const double m = j == 0 ? 0.0 : masses[j - 1];
            bead_mass_factors[a] = bead_mass_factors[b] = m;
            snprintf(message_buffer, sizeof message_buffer, "Setting masses of beads #%d and #%d to %f\n", a, b, m);
            print_message(message_buffer);
        }
    }
    execute_command_text("mass on");
}

// Replaces the link with straight segments that show the allowed directions: n random ones in the
// cones at v0 and t0, then m in the fans at u0 and w0, alternating between the two ends. The ends
// and the fan directions come from the stored geometry. Heights are in sphere radii; zero or less
// selects the stored height.
void ldna_figure(int n, int m, double h1, double h2)
{
    const LdnaState &s = ldna;
    const Vector c = ldna_sphere_centre();
    const double r = ldna_sphere_radius();
    if (h1 <= 0)
        h1 = s.cone_height;
    if (h2 <= 0)
        h2 = s.fan_height;
    ldna_empty_link();
    // Starts on the sphere and runs along d. The length is in world units, which is why the
    // callers multiply by r.
    auto segment = [&](const Vector *p, const Vector *d, double length) {
        Vector ends[2];
        set_vector(&ends[0], c.x + r * p->x, c.y + r * p->y, c.z + r * p->z);
        set_vector(&ends[1], ends[0].x + length * d->x, ends[0].y + length * d->y, ends[0].z + length * d->z);
        ldna_append_component(ends, 2);
    };
    for (int k = 0; k < n; ++k) {
        const Vector *p = k % 2 == 0 ? &s.v0 : &s.t0;
        Vector d;
        cap_vector(&d, p, s.cone * DEG);
        // Lengthened so that a segment on the rim of the cone reaches height h1: for a 60 degree
        // cone the factor is 1 / cos 30 = 1.155. Segments nearer the axis therefore end higher.
        segment(p, &d, r * h1 / cos(s.cone / 2 * DEG));
    }
    for (int k = 0; k < m; ++k) {
        const bool at_u = k % 2 == 0;
        Vector d;
        perpendicular_at_angle(&d, at_u ? &s.dir_v : &s.dir_t, at_u ? &s.u0 : &s.w0,
                               rand_real(-s.fangle / 2, s.fangle / 2) * DEG);
        segment(at_u ? &s.u0 : &s.w0, &d, r * h2);
    }
    new_command();
}

// Forgets the solution and restores the draw mode, while the search limits in ldna keep their
// values.
void ldna_reset()
{
    dnal_present = 0;
    dna_loop_type = 0;
    ldna_draw_mode = 1;
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

namespace {

// Here k counts from 1, matching args.words, whereas kinds, reals and ints start at 0. The second
// argument is thus words[2] but reals[1]. The count is tested first so that kinds is not read past
// the arguments.
bool has_number(const CommandArgs &args, int k)
{
    return k <= args.nargs && is_number_kind(args.kinds[k - 1]);
}

// Changes the window when both numbers are given, in either order, and otherwise just reports it.
// The format must take exactly two doubles.
void acn_window(const CommandArgs &args, double *lo, double *hi, const char *name, const char *format)
{
    if (has_number(args, 2) && has_number(args, 3)) {
        *lo = std::min(args.reals[1], args.reals[2]);
        *hi = std::max(args.reals[1], args.reals[2]);
    }
    (void)name;
    snprintf(message_buffer, sizeof message_buffer, format, *lo, *hi);
    verbose_message(message_buffer);
}

void report_intangle()
{
    snprintf(message_buffer, sizeof message_buffer, "Requiring I to have interior angle from %.2f to %.2f degrees\n",
             ldna.intangle_min, ldna.intangle_max);
    verbose_message(message_buffer);
}

// The first name that matches wins, so the order decides what an ambiguous abbreviation means. The
// command then compares these exact spellings, so a new entry also needs its own branch there.
const char *const ldna_options[] = {"Nedges", "minmaxA", "acnA",   "acnI",    "minmaxB",  "acnB",   "acnD",
                                    "length", "parallel", "arc",   "cone",    "fangle",   "intangle", "close",
                                    "write",  "browse",  "svlevel", "mass",   "acnsplit", "pre",    "post",
                                    "read",   "load",    "draw",   "remake",  "join",     "figure", "fopen",
                                    "fclose", "exclude", "method"};

} // namespace

// Handles a named option or, when the first word matches none, starts a search. Most options
// change their value if a usable number follows and report the current value either way. Returns 1
// on every path, including errors.
int ldna_command(CommandArgs &args)
{
    const int n = args.nargs;
    const char *w = n >= 1 ? args.words[1] : "";
    const char *option = nullptr;
    if (n >= 1)
        for (const char *name : ldna_options)
            if (match_prefix_ci(w, name)) {
                option = name;
                break;
            }
    if (!option) {
        // A search appends its success to the record file the user opened
        // (`ldna fopen'): a loaded file's search is refused while one is
        // open, as its other writes are.
        if (n >= 1 && ldna_csv_is_open() && confinement_refuses(REACH_WRITES_FILES, "ldna"))
            return 1;
        if (n == 1 && is_number_kind(args.kinds[0])) {
            // The way the number is written decides its meaning: `ldna 10` runs up to 10 trials,
            // `ldna 10.0` searches for 10 seconds.
            const bool integer = args.kinds[0] & KIND_INTEGER;
            ldna_search(integer ? args.ints[0] : 0, integer ? 0.0 : args.reals[0], 0, w);
        } else if (n == 1) {
            complain("!Unrecognized option.");
        } else if (n == 2) {
            // Unlike the options, this word has to be written out in full and in lower case.
            if (strcmp(w, "try") != 0 || !is_number_kind(args.kinds[1])) {
                complain("!Unrecognized option.");
            } else {
                const bool integer = args.kinds[1] & KIND_INTEGER;
                ldna_search(integer ? args.ints[1] : 0, integer ? 0.0 : args.reals[1], 1, args.words[2]);
            }
        } else {
            complain("!usage: ldna N (a search of N trials, or for N seconds when N is real), or ldna try N "
                     "(the same search, repeated until it succeeds)");
        }
        return 1;
    }
    // Set for every option, even one that just reports; browse depends on it, having no other
    // effect.
    sv::dirty = 1;
    LdnaState &s = ldna;
    const std::string o = option;
    if (o == "Nedges") {
        if (has_number(args, 2))
            s.nedges = args.ints[1] < 1 ? 1 : args.ints[1];
        print_message_d_verbose("Number of edges in shorter loop set to %d.\n", s.nedges);
    } else if (o == "minmaxA" || o == "acnA" || o == "acnI") {
        if (o != "acnI")
            complain_s("!`%s' is deprecated, use `acni' instead.", option);
        acn_window(args, &s.acni_min, &s.acni_max, "acnI", "Requiring %f < acnI < %f\n");
    } else if (o == "minmaxB" || o == "acnB" || o == "acnD") {
        if (o != "acnD")
            complain_s("!`%s' is deprecated, use `acnd' instead.", option);
        acn_window(args, &s.acnd_min, &s.acnd_max, "acnD", "Requiring %f < acnD < %f\n");
    } else if (o == "length") {
        if (has_number(args, 2) && args.reals[1] > 0) {
            s.length0 = args.reals[1];
            // A missing or non-positive second length becomes twice the first, so `ldna length 5`
            // sets 5 and 10.
            s.length1 = has_number(args, 3) && args.reals[2] > 0 ? args.reals[2] : 2 * args.reals[1];
        }
        snprintf(message_buffer, sizeof message_buffer, "Length of arcs %f / %f sphere radii.\n", s.length0,
                 s.length1);
        verbose_message(message_buffer);
    } else if (o == "parallel") {
        // Both forms of the number are tested so that a fraction such as 0.5 counts as true even
        // if its integer form is 0. Without a number the flag is on.
        const bool flag = has_number(args, 2) ? args.ints[1] != 0 || args.reals[1] != 0 : true;
        ldna_set_intangle(0, flag ? 90 : 180);
        report_intangle();
    } else if (o == "arc") {
        if (has_number(args, 2)) {
            // A single number fixes the arc length, since both limits then coincide.
            const double a = args.reals[1], b = has_number(args, 3) ? args.reals[2] : a;
            s.arc_min = a;
            s.arc_max = b;
        }
        snprintf(message_buffer, sizeof message_buffer,
                 "Arc length between t0 and u0 (v0 and w0) set from %.2f to %.2f degrees.\n", s.arc_min, s.arc_max);
        verbose_message(message_buffer);
    } else if (o == "cone") {
        if (has_number(args, 2))
            s.cone = args.reals[1];
        snprintf(message_buffer, sizeof message_buffer, "Cone angle at t0 and v0 set to %.2f degrees.\n", s.cone);
        verbose_message(message_buffer);
        if (has_number(args, 3)) {
            s.cone_height = args.reals[2];
            if (has_number(args, 4) && args.ints[3] >= 3)
                s.cone_slices = args.ints[3];
            if (has_number(args, 5) && args.ints[4] >= 1)
                s.cone_stacks = args.ints[4];
            snprintf(message_buffer, sizeof message_buffer, "Cone height = %.2f R, slices = %d, stacks = %d\n",
                     s.cone_height, s.cone_slices, s.cone_stacks);
            verbose_message(message_buffer);
        }
    } else if (o == "fangle") {
        if (has_number(args, 2))
            s.fangle = args.reals[1];
        snprintf(message_buffer, sizeof message_buffer, "Fan angle at u0 and w0 set to %.2f degrees.\n", s.fangle);
        verbose_message(message_buffer);
        if (has_number(args, 3)) {
            s.fan_height = args.reals[2];
            snprintf(message_buffer, sizeof message_buffer, "Fan height = %.2f\n", s.fan_height);
            verbose_message(message_buffer);
        }
    } else if (o == "intangle") {
        if (has_number(args, 2) && has_number(args, 3))
            ldna_set_intangle(args.reals[1], args.reals[2]);
        report_intangle();
    } else if (o == "close") {
        if (has_number(args, 2))
            ldna_set_close(args.reals[1]);
        snprintf(message_buffer, sizeof message_buffer,
                 "Closest arc distance t0-v0, u0-v0, t0-w0, u0-w0 is %.2f degrees.\n", s.close_angle);
        verbose_message(message_buffer);
    } else if (o == "write") {
        if (!confinement_refuses(REACH_WRITES_FILES, "ldna write"))
            ldna_write_results(n >= 2 ? args.words[2] : "loop");
    } else if (o == "browse") {
        // The redraw only.
    } else if (o == "svlevel") {
        if (has_number(args, 2))
            s.svlevel = args.ints[1];
        snprintf(message_buffer, sizeof message_buffer, "DNA save level set to %d.\nSaving: ", s.svlevel);
        verbose_message(message_buffer);
        if (s.svlevel == 1 || s.svlevel == 2)
            verbose_message("ACN, space writhe, loop lengths, sphere radius, ");
        verbose_message("loop type, points, directions\n");
    } else if (o == "mass") {
        std::vector<double> masses;
        // Stops at the first argument that is not a number; anything after it is ignored.
        for (int k = 2; k <= n && is_number_kind(args.kinds[k - 1]); ++k)
            masses.push_back(args.reals[k - 1]);
        if (component_count == 0)
            execute_command_text("mass on");
        else
            ldna_mass(masses.data(), (int)masses.size());
    } else if (o == "acnsplit") {
        if (has_number(args, 2))
            s.acnsplit = args.ints[1] < 1 ? 1 : args.ints[1] > MAX_SPLIT_COUNT ? MAX_SPLIT_COUNT : args.ints[1];
        print_message_d_verbose("ACN sgauss split value is %d\n", s.acnsplit);
    } else if (o == "pre" || o == "post") {
        dna_make_pre_post(o == "pre" ? 103 : 104);
    } else if (o == "read" || o == "load") {
        ldna_read_results(n >= 2 ? args.words[2] : "loop");
    } else if (o == "draw") {
        if (has_number(args, 2)) {
            ldna_draw_mode = args.ints[1];
            ldna_follow_draw_mode();
            tools_redisplay_view();
            // The mode is kept for the next session (guipref.qvs): say that
            // it draws over the view and how to end it.
            if (graphics_enabled && (ldna_draw_mode & ~1))
                print_message_d("DNA looping geometry (draw mode %d) is drawn over the view once a search or `ldna "
                                "read' places it: `ldna draw 1' ends it.\n",
                                ldna_draw_mode);
        } else {
            print_message_d_verbose("Draw mode set to %d.\n", ldna_draw_mode);
        }
    } else if (o == "remake") {
        ldna_remake();
    } else if (o == "join") {
        if (n >= 2) {
            if (match_prefix_ci(args.words[2], "bezier"))
                s.join = 1;
            else if (match_prefix_ci(args.words[2], "line"))
                s.join = 2;
            else
                complain("!Unrecognized option.");
        }
        print_message("Join type set to `");
        print_message(s.join == 1 ? "bezier'.\n" : "line'.\n");
    } else if (o == "figure") {
        if (!has_number(args, 2) || !has_number(args, 3)) {
            complain("!usage: ldna figure N M [h1 [h2]]");
        } else {
            // A missing height is passed as 0, which ldna_figure replaces with the stored one.
            ldna_figure(args.ints[1], args.ints[2], has_number(args, 4) ? args.reals[3] : 0,
                        has_number(args, 5) ? args.reals[4] : 0);
        }
    } else if (o == "fopen") {
        if (!confinement_refuses(REACH_WRITES_FILES, "ldna fopen"))
            ldna_csv_open(n >= 2 ? args.words[2] : "loop", has_number(args, 3) ? args.ints[2] : 0, n);
    } else if (o == "fclose") {
        // Closing puts the user's record file in place.
        if (!(ldna_csv_is_open() && confinement_refuses(REACH_USER_FILES, "ldna fclose")))
            ldna_csv_close();
    } else if (o == "exclude") {
        if (has_number(args, 2))
            s.exclude = args.ints[1] != 0;
        verbose_message("Calculation of ACN set to ");
        verbose_message(s.exclude ? "exclude" : "include");
        verbose_message(" intradomainal crossings.\n");
    } else if (o == "method") {
        if (n >= 2) {
            if (match_prefix_ci(args.words[2], "default"))
                s.method = 1;
            else if (match_prefix_ci(args.words[2], "planar"))
                s.method = 2;
            else
                complain("!Unrecognized method.");
        }
        verbose_message("Method set to ");
        verbose_message(s.method == 2 ? "`planar'.\n" : "`default'.\n");
    }
    return 1;
}

