// Moving the camera and the link from the camera code: `fly` (the eye
// follows paths, a component or the warping link while the relaxation
// runs) and `project` (components turned so that a direction points at
// the viewer).
#include <GL/gl.h>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/random.h"
#include "edit/edit.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "physics/measures.h"
#include "physics/physics.h"
#include "render/camera.h"
#include "render/gl_matrix.h"
#include "render/render.h"
#include "render/view_display.h"
#include "render/windows.h"

// The `fly` commands only fill in this state, and fly_step reads it afresh at each call to work
// out eye, centre and up. The choice of method and the start are separate: fly_warp and
// fly_paths_init pick where the camera goes, fly_start sets the clock, and fly_follow does without
// the clock. The `project` half keeps no state; it reduces each request to a unit direction and a
// component range, then rewrites bead_positions. The null paths let the first realloc in
// fly_paths_init act as a plain allocation.
FlyState fly_state = {1, 1, 0, 10.2, 0.0, {nullptr, nullptr, nullptr}, {0, 0, 0}};

static const double DEFAULT_FLY_PERIOD = 10.2;
static const int DEFAULT_MINXINGS_TRIES = 10;

// ---------------------------------------------------------------------------
// fly
// ---------------------------------------------------------------------------

void fly_paths_init()
{
    // The components are taken in order as eye, centre and up point, so exactly three are needed.
    if (component_count != 3) {
        complain("!must have 3 components in current link");
        return;
    }
    for (int k = 0; k < 3; ++k) {
        const Component &c = component_table[k];
        int n = c.last - c.first + 1;
        // The beads are copied, so the paths stay as they were when the link later moves or is
        // replaced. If realloc fails, the old block and its length remain a valid pair, and the
        // method is left unchanged.
        Vector *path = (Vector *)realloc(fly_state.paths[k], n * sizeof(Vector));
        if (!path)
            return;
        memcpy(path, bead_positions + c.first, n * sizeof(Vector));
        fly_state.paths[k] = path;
        fly_state.path_length[k] = n;
    }
    fly_state.method = 3;
}

// The number is stored unchecked; fly_step complains about any value other than 1 or 2 when it
// comes to use it outside stereo.
void fly_set_look_method(int method)
{
    fly_state.look_method = method;
}

void fly_follow(int component)
{
    // Stopping only clears the flag: method, component and period stay, so a later fly_start
    // resumes with the same choice.
    if (component < 0) {
        view_transform_off = 0;
        return;
    }
    // A number past the end means the last component: with 3 components, 7 becomes 2. With no
    // components the result would be -1 and is raised to 0, which fly_step then turns away by its
    // own range test.
    int n = component < component_count ? component : component_count - 1;
    fly_state.component = n < 0 ? 0 : n;
    print_message_d("Flying following component #%d\n", fly_state.component);
    fly_state.method = 2;
    view_transform_off = 1;
}

void fly_warp()
{
    fly_state.method = 1;
}

void fly_start(double period)
{
    if (!graphics_enabled)
        return;
    // All the tests come before any assignment, so a refused start leaves a flight already under
    // way as it was.
    if (fly_state.method == 1 && warp_path.count == 0) {
        complain("!Nothing installed as warping link.");
        return;
    }
    if (period <= 0) {
        complain_f("!absurd value of %f for the flying period (must be positive)", period);
        return;
    }
    fly_state.period = period;
    fly_state.start = elapsed_seconds();
    view_transform_off = 1;
}

// fly lmethod N; fly paths; fly follow [N]; fly warp; fly [PERIOD].
int fly_action(CommandArgs &args)
{
    // Argument i is words[i + 1] but ints[i], reals[i] and kinds[i]: in `fly follow 2` the option
    // is words[1] and the number ints[1].
    const char *w1 = args.words[1];
    if ((match_prefix(w1, "lmethod") || match_prefix(w1, "follow")) && !args_real_from(args, 1))
        return 1;
    if (match_prefix(w1, "lmethod") && args.nargs == 2)
        fly_set_look_method(args.ints[1]);
    else if (match_prefix(w1, "paths"))
        fly_paths_init();
    else if (match_prefix(w1, "follow"))
        fly_follow(args.ints[1]);
    else if (match_prefix(w1, "warp"))
        fly_warp();
    else if (args_real_from(args, 0))
        fly_start(args.nargs >= 1 ? args.reals[0] : DEFAULT_FLY_PERIOD);
    return 1;
}

// The point at fraction s of a closed path of n points (s in [0, n)).
static Vector path_point(const Vector *path, int n, double s)
{
    // The double remainder keeps k in 0..n-1 even for a negative s, and n must be at least 1. With
    // n = 4 and s = 3.25, k is 3 and f is 0.25, a quarter of the way from the last point back to
    // the first.
    int k = ((int)floor(s) % n + n) % n;
    double f = s - floor(s);
    const Vector &a = path[k], &b = path[(k + 1) % n];
    return Vector{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

static Vector blend(const Vector &a, const Vector &b, double f)
{
    return Vector{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

void fly_step()
{
    view_window_make_current();
    sv::scale = 1.0;
    // The fraction of the current round: with a period of 10, 23 seconds after the start give 0.3.
    // fmod keeps the sign of its first operand, so a clock reading before the start gives a
    // negative value, which is shifted up by 1.
    double u = fmod(elapsed_seconds() - fly_state.start, fly_state.period) / fly_state.period;
    if (u < 0)
        u += 1;
    Vector eye = {0, 0, 8}, centre = {0, 0, 0}, up = {0, 1, 0};
    if (fly_state.method == 3) {
        for (int k = 0; k < 3; ++k)
            if (!fly_state.paths[k] || fly_state.path_length[k] < 1)
                return;
        // Each path is scaled by its own point count, so paths of different lengths all close
        // after the same period.
        eye = path_point(fly_state.paths[0], fly_state.path_length[0], fly_state.path_length[0] * u);
        centre = path_point(fly_state.paths[1], fly_state.path_length[1], fly_state.path_length[1] * u);
        Vector p = path_point(fly_state.paths[2], fly_state.path_length[2], fly_state.path_length[2] * u);
        // The third path holds points, not directions, so the centre is subtracted to get the up
        // vector.
        sub_vector(&up, &p, &centre);
    } else if (fly_state.method == 2) {
        if (fly_state.component < 0 || fly_state.component >= component_count)
            return;
        Vector c = {0, 0, 0}, max_corner, min_corner, d;
        get_component_centroid(&c, fly_state.component);
        get_component_bounding_box(&max_corner, &min_corner, fly_state.component);
        sub_vector(&d, &max_corner, &min_corner);
        double lc = length_vector(&c);
        // A component centred on the origin is seen along the z axis.
        Vector out = lc > 0 ? Vector{c.x / lc, c.y / lc, c.z / lc} : Vector{0, 0, 1};
        // The eye goes outward from the origin through the centroid, 1.5 box diagonals beyond it,
        // and looks back along that line. For a centroid at (4, 0, 0) and a diagonal of 2 the eye
        // is at (7, 0, 0) and the centre at (6, 0, 0). The time fraction plays no part here, so
        // the camera moves only as the component does.
        set_vector(&eye, c.x + 1.5 * length_vector(&d) * out.x, c.y + 1.5 * length_vector(&d) * out.y,
                   c.z + 1.5 * length_vector(&d) * out.z);
        Vector direction;
        double le = length_vector(&eye);
        mult_vector(&direction, &eye, le > 0 ? -1 / le : 0);
        add_vector(&centre, &eye, &direction);
        set_vector(&up, 0, 0, 1);
    } else {
        int n = warp_path.count;
        if (n < 1 || !warp_path.a || !warp_path.b)
            return;
        const Vector *A = warp_path.a, *B = warp_path.b;
        // The factor just below 1 keeps i under n even if u rounds to 1: with n = 10, s is then
        // 9.999999, so i is 9 and j wraps to 0.
        double s = u * n * 0.9999999;
        int i = (int)floor(s), j = (i + 1) % n;
        double f = s - i;
        // The eye runs midway between the two edges A and B, with up pointing across from A to B.
        Vector mi = blend(A[i], B[i], 0.5), mj = blend(A[j], B[j], 0.5);
        eye = blend(mi, mj, f);
        Vector ui, uj, di, dj;
        sub_vector(&ui, &B[i], &A[i]);
        sub_vector(&uj, &B[j], &A[j]);
        up = blend(ui, uj, f);
        sub_vector(&di, &A[j], &A[i]);
        sub_vector(&dj, &A[(j + 1) % n], &A[j]);
        // Blending this step's direction into the next one's avoids a jump at the points: as f
        // nears 1 the result nears dj, which is the next section's di.
        Vector direction = blend(di, dj, f);
        add_vector(&centre, &eye, &direction);
    }
    // In the stereo modes look_method is not consulted; stereo_set_camera is given a view
    // direction instead of a centre point.
    if (anaglyph_on || hardware_stereo_on || sstereo_on) {
        sv::scale = sv::aastereo;
        mult_vector(&eye, &eye, sv::aastereo);
        Vector direction;
        sub_vector(&direction, &centre, &eye);
        stereo_set_camera(&eye, &direction, &up);
        return;
    }
    if (fly_state.look_method == 1) {
        set_camera(&eye, &centre, &up);
    } else if (fly_state.look_method == 2) {
        Mat4 m;
        gl_mat_lookat(m, &eye, &centre, &up);
        // This replaces whichever GL matrix is current, so the modelview matrix mode must be
        // selected on entry.
        glLoadMatrixd(m);
    } else
        complain("Unknown flying method!");
}

// ---------------------------------------------------------------------------
// project
// ---------------------------------------------------------------------------

void project_components(int lo, int hi, const Vector *u, const Vector *v, const Vector *d)
{
    // Both ranges include their ends, and the caller must have checked lo and hi. The turn is
    // about the origin, not about each component's own centre, so the components keep their
    // relative places.
    for (int c = lo; c <= hi; ++c)
        for (int b = component_table[c].first; b <= component_table[c].last; ++b) {
            // The old position is copied first because all three dot products need it while the
            // bead is being overwritten.
            Vector p = bead_positions[b];
            set_vector(&bead_positions[b], dot_vector(&p, u), dot_vector(&p, v), dot_vector(&p, d));
        }
}

static void project_minxings(int tries)
{
    if (sv::verbose)
        print_message_d("projecting in %d random directions\n", tries);
    int fewest = 1000000;
    Vector best = {0, 0, 1};
    for (int k = 0; k < tries; ++k) {
        Vector d;
        random_unit_vector(&d);
        int n = count_projection_crossings(d);
        // The strict comparison keeps the first of equally good directions. If tries is 0 or less
        // the loop does not run and the z direction is used.
        if (n < fewest) {
            fewest = n;
            best = d;
        }
    }
    char line[200];
    snprintf(line, sizeof line, "proj %f %f %f", best.x, best.y, best.z);
    run_command_line(line);
}

static void project_usage()
{
    complain("!usage: project X Y Z   project x   project y   project r");
}

// Bead word of `project b B1 B2`: -1 or an index below the bead count.
static bool project_bead_ok(int b)
{
    return b == -1 || (b >= 0 && b < bead_count);
}

static int random_bead_except(int other)
{
    int b;
    // This can end only if there is a bead other than the excluded one, which is why
    // project_action demands at least two beads. When other is -1 nothing is excluded.
    do
        b = rand_integer(0, bead_count);
    while (b == other);
    return b;
}

void project_in_direction(const Vector *direction, int lo, int hi, bool random_turn)
{
    Vector d = *direction;
    Vector u, v, a;
    // The helper axis must not be parallel to d, or the cross product would vanish: x serves when
    // d is within 45 degrees of the z axis, z otherwise.
    if (d.z * d.z > d.x * d.x + d.y * d.y)
        a = x_axis;
    else
        a = z_axis;
    cross_vector(&u, &d, &a);
    mult_vector(&u, &u, 1 / length_vector(&u));
    // The order of the products makes u, v, d right-handed, so the link is rotated and not
    // mirrored. For d = (1, 0, 0), u is (0, -1, 0) and v is (0, 0, -1), so a bead at (5, 2, 3)
    // goes to (-2, -3, 5).
    cross_vector(&v, &d, &u);
    // Turning u within the plane across d changes only how the picture is rotated on the screen; v
    // is then rebuilt from the new u to keep the frame orthonormal.
    if (random_turn) {
        double theta = rand_real(0, 2 * M_PI);
        Vector t = {u.x * cos(theta) + v.x * sin(theta), u.y * cos(theta) + v.y * sin(theta),
                    u.z * cos(theta) + v.z * sin(theta)};
        u = t;
        cross_vector(&v, &d, &u);
    }
    // A direction that is not of unit length fails here too, and the test comes before the undo
    // point so that a refusal leaves nothing behind.
    if (!frame_is_orthonormal(&u, &v, &d)) {
        complain("!not an orthonormal triad!");
        return;
    }
    save_undo_point();
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "projecting components #%d to #%d in direction (%f, %f, %f)\n", lo, hi, d.x, d.y, d.z);
        print_message(message_buffer);
        snprintf(message_buffer, sizeof message_buffer,
                 "axes: (%.3f, %.3f, %.3f), (%.3f, %.3f, %.3f), (%.3f, %.3f, %.3f)\n", u.x, u.y, u.z, v.x, v.y, v.z,
                 d.x, d.y, d.z);
        print_message(message_buffer);
    }
    project_components(lo, hi, &u, &v, &d);
    sv::dirty = 1;
}

// project minxings [N]; project DIRECTION [COMPONENT [COMPONENT]] with
// the direction X Y Z, x, y, r (random) or b B1 B2 (bead B1 minus bead B2,
// -1 a random bead).
int project_action(CommandArgs &args)
{
    const char *w1 = args.words[1];
    // Past the option word every word is a number (a last component may
    // be `last').
    for (int i = isalpha((unsigned char)w1[0]) ? 1 : 0; i < args.nargs; ++i) {
        double v;
        if (!(i == args.nargs - 1 && i > 0 && match_prefix(args.words[i + 1], "last")) && !arg_real(args, i, &v))
            return 1;
    }
    if (match_prefix(w1, "minxings")) {
        project_minxings(args.nargs >= 2 ? args.ints[1] : DEFAULT_MINXINGS_TRIES);
        return 1;
    }
    Vector d;
    bool random_turn = false;
    int used;
    if (isalpha((unsigned char)w1[0])) {
        used = 1;
        // This form takes exactly three arguments, so no components can follow it and the whole
        // link is turned. Any other count falls through to the usage message.
        if (w1[0] == 'b' && args.nargs == 3) {
            int b1 = args.ints[1], b2 = args.ints[2];
            if (!project_bead_ok(b1) || !project_bead_ok(b2) || bead_count < 2) {
                complain("!invalid or missing parameters");
                return 1;
            }
            // If both beads are -1, the first draw is unrestricted and the second avoids its
            // result; equal beads can thus only come from two equal typed numbers.
            if (b1 == -1) {
                b1 = random_bead_except(b2);
                if (sv::verbose)
                    print_message_d("selecting bead #%d as first bead\n", b1);
            }
            if (b2 == -1) {
                b2 = random_bead_except(b1);
                if (sv::verbose)
                    print_message_d("selecting bead #%d as second bead\n", b2);
            }
            if (b1 == b2) {
                complain("!must be different beads");
                return 1;
            }
            // The direction runs from b2 to b1, so after the turn both share x and y, with b1
            // nearer the viewer.
            sub_vector(&d, &bead_positions[b1], &bead_positions[b2]);
            used = 3;
        } else if (w1[0] == 'r') {
            random_unit_vector(&d);
            random_turn = true;
        } else if (w1[0] == 'x')
            set_vector(&d, 1, 0, 0);
        else if (w1[0] == 'y')
            set_vector(&d, 0, 1, 0);
        else {
            project_usage();
            return 1;
        }
    } else if (args.nargs >= 3 && is_number_kind(args.kinds[0])) {
        set_vector(&d, args.reals[0], args.reals[1], args.reals[2]);
        used = 3;
    } else {
        project_usage();
        return 1;
    }
    double len = length_vector(&d);
    // Reached by `project 0 0 0` and by two beads at the same place; neither gives a direction to
    // divide by its length.
    if (len == 0) {
        complain("!invalid or missing parameters");
        return 1;
    }
    mult_vector(&d, &d, 1 / len);

    // What follows the direction selects the components: nothing means all, one number a single
    // component, two a range in either order. `project x 3 1` has used = 1 and rest = 2, and turns
    // components 1 to 3.
    int lo = 0, hi = component_count - 1, rest = args.nargs - used;
    if (rest == 1) {
        const char *w = args.words[used + 1];
        lo = hi = match_prefix(w, "last") ? component_count - 1 : args.ints[used];
    } else if (rest == 2) {
        lo = args.ints[used];
        hi = args.ints[used + 1];
        if (lo > hi) {
            int t = lo;
            lo = hi;
            hi = t;
        }
    }
    // The range is tested here because project_components indexes component_table without a check.
    if (rest > 2 || lo < 0 || hi >= component_count || component_count == 0) {
        project_usage();
        return 1;
    }

    project_in_direction(&d, lo, hi, random_turn);
    return 1;
}

