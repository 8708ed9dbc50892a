// The four-dimensional knot model: the shared 4-D state, the three plane
// rotations, the four projections, the suspension, and the commands
// `spin`, `suspend`, `4dplane` (`saxes`), `4dto3d` and `4dcurve`.
//
// A point (x, y, z) of the link is the 4-D point (x, y, z, 0).  The
// suspension joins every edge by two triangles to the poles (0, 0, 0,
// +-4dw); it pairs bead i with bead i + 1 by index, so the whole bead list
// is one ring.
#include "tools/tools.h"
#include "tools/upcalls.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "common/common.h"
#include "model/drawing_state.h"
#include "model/link.h"

double rotation_angles_4d[3] = {0, 0, 0};
double rotation_degrees_4d[3] = {0, 0, 0};
double rotation_rates_4d[3] = {0, 0, 0};
int rotation_planes_4d[3][2] = {{8, 1}, {4, 2}, {2, 1}};
double rotation_matrix_4d[16] = {0};
static double plane_matrices[3][16];
int projection_mode_4d = FOURD_PERSPECTIVE;
static int applied_projection_mode = FOURD_ORTHOGRAPHIC;
static int mode_announced = 0;
int fourd_shown = 0;
int suspension_ready = 0, spun_surface_ready = 0;
std::vector<Segment4d> suspension_segments;
int remembered_bead_count = -1;
Vector suspension_poles[2];
Vector axis_tips_4d[4];
HueMap4d hue_map_4d = {0, -10, 10, 0, 222, 1};

// The timed increments of `spin tincr`: speed factor and the last time.
static double tincr_speed = 1.0;
static double tincr_last = -102.2;

constexpr double DEGREES = M_PI / 180.0;

// ---------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------

static int axis_of_mask(int mask)
{
    int axis = 3;
    while (mask > 1 && axis > 0) {
        mask >>= 1;
        --axis;
    }
    return axis;
}

void make_rotation_plane_matrix(double *M, int mask_a, int mask_b, double angle)
{
    int a = axis_of_mask(mask_a), b = axis_of_mask(mask_b);
    for (int i = 0; i < 16; ++i)
        M[i] = (i % 5 == 0) ? 1.0 : 0.0;
    double c = cos(angle), s = sin(angle);
    M[4 * a + a] = c;
    M[4 * b + b] = c;
    M[4 * b + a] = s;
    M[4 * a + b] = -s;
    if (sv::Debug) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "aa = %d, a = %d, bb = %d, b = %d\n", 1, a, 1, b);
        print_message(message_buffer);
    }
}

// dst = A B, column-major.
static void multiply_4x4(double *dst, const double *A, const double *B)
{
    double out[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += A[4 * k + r] * B[4 * c + k];
            out[4 * c + r] = s;
        }
    memcpy(dst, out, sizeof out);
}

void build_rotation_4d()
{
    for (int i = 0; i < 3; ++i)
        make_rotation_plane_matrix(plane_matrices[i], rotation_planes_4d[i][0], rotation_planes_4d[i][1],
                                   rotation_angles_4d[i]);
    double M21[16];
    multiply_4x4(M21, plane_matrices[2], plane_matrices[1]);
    multiply_4x4(rotation_matrix_4d, M21, plane_matrices[0]);
}

// q = R p, written out: every reprojection of a spun surface runs this
// four times a record.
static inline void rotate_point(double q[4], const Point4d &p)
{
    const double *R = rotation_matrix_4d;
    const double x = p.x, y = p.y, z = p.z, w = p.w;
    q[0] = R[0] * x + R[4] * y + R[8] * z + R[12] * w;
    q[1] = R[1] * x + R[5] * y + R[9] * z + R[13] * w;
    q[2] = R[2] * x + R[6] * y + R[10] * z + R[14] * w;
    q[3] = R[3] * x + R[7] * y + R[11] * z + R[15] * w;
}

// ---------------------------------------------------------------------------
// Projections
// ---------------------------------------------------------------------------

// The four maps of a rotated point q = R p, inline so that a batch of
// corners (project_4d_corners) runs them without a call each.
static inline void orthographic_map(Vector *out, double *depth, const Point4d &p)
{
    double q[4];
    rotate_point(q, p);
    set_vector(out, q[0], q[1], q[2]);
    *depth = q[3];
}

static inline void perspective_map(Vector *out, double *depth, const Point4d &p)
{
    double q[4];
    rotate_point(q, p);
    double e = sv::fourd_eye;
    double f = (e - q[3]) != 0.0 ? e / (e - q[3]) : 0.0;
    set_vector(out, q[0] * f, q[1] * f, q[2] * f);
    *depth = q[3];
}

static inline void hopf_map(Vector *out, double *depth, const Point4d &p)
{
    double q[4];
    rotate_point(q, p);
    set_vector(out, 2 * (q[0] * q[1] + q[2] * q[3]), 2 * (q[0] * q[3] - q[1] * q[2]),
               q[0] * q[0] + q[2] * q[2] - q[1] * q[1] - q[3] * q[3]);
    *depth = q[3];
}

// The depth of the test mapping is coordinate `4dsl` of the rotated point,
// held to 0..2.
static inline void test_map(Vector *out, double *depth, const Point4d &p)
{
    double q[4];
    rotate_point(q, p);
    perspective_map(out, depth, p);
    int sl = sv::fourd_sl < 0 ? 0 : sv::fourd_sl > 2 ? 2 : sv::fourd_sl;
    *depth = q[sl];
}

static void orthographic_depth(Vector *out, double *depth, Point4d p) { orthographic_map(out, depth, p); }
static void perspective_depth(Vector *out, double *depth, Point4d p) { perspective_map(out, depth, p); }
static void hopf_depth(Vector *out, double *depth, Point4d p) { hopf_map(out, depth, p); }
static void test_depth(Vector *out, double *depth, Point4d p) { test_map(out, depth, p); }

static void orthographic(Vector *out, Point4d p)
{
    double d;
    orthographic_depth(out, &d, p);
}
static void perspective(Vector *out, Point4d p)
{
    double d;
    perspective_depth(out, &d, p);
}
static void hopf(Vector *out, Point4d p)
{
    double d;
    hopf_depth(out, &d, p);
}

Projection4d projection_4d_function = perspective;
ProjectionDepth4d projection_4d_depth_function = perspective_depth;

void project_4d_point(Vector *out, Point4d p) { projection_4d_function(out, p); }

template <void (*MAP)(Vector *, double *, const Point4d &)>
static void map_corners(const Point4d *in, Vector *out, double *depth, int n)
{
    for (int i = 0; i < n; ++i)
        MAP(&out[i], &depth[i], in[i]);
}

void project_4d_corners(const Point4d *in, Vector *out, double *depth, int n)
{
    if (projection_4d_depth_function == orthographic_depth)
        map_corners<orthographic_map>(in, out, depth, n);
    else if (projection_4d_depth_function == perspective_depth)
        map_corners<perspective_map>(in, out, depth, n);
    else if (projection_4d_depth_function == hopf_depth)
        map_corners<hopf_map>(in, out, depth, n);
    else
        for (int i = 0; i < n; ++i)
            projection_4d_depth_function(&out[i], &depth[i], in[i]);
}

void fourd_to_3d_command(int mode, const char *word, int nargs)
{
    static const char *const names[] = {"orthographic", "perspective", "hopf", "test"};
    static const int modes[] = {FOURD_ORTHOGRAPHIC, FOURD_PERSPECTIVE, FOURD_HOPF, FOURD_TEST};
    if (nargs > 0 && word && *word)
        for (int i = 0; i < 4; ++i)
            if (match_prefix(word, names[i])) {
                mode = modes[i];
                break;
            }
    projection_mode_4d = mode;
    applied_projection_mode = mode;
    if (mode_announced)
        print_message("Current 4D --> 3D projection mode is ");
    switch (mode) {
    case FOURD_ORTHOGRAPHIC:
        projection_4d_function = orthographic;
        projection_4d_depth_function = orthographic_depth;
        print_message("orthographic.\n");
        break;
    case FOURD_HOPF:
        projection_4d_function = hopf;
        projection_4d_depth_function = hopf_depth;
        print_message("the Hopf mapping.\n");
        break;
    case FOURD_TEST:
        projection_4d_function = perspective;
        projection_4d_depth_function = test_depth;
        print_message("the test mapping.\n");
        break;
    default:
        projection_4d_function = perspective;
        projection_4d_depth_function = perspective_depth;
        if (!mode_announced)
            mode_announced = 1;
        else
            print_message("perspective.\n");
        break;
    }
    sv::dirty = 1;
}

void refresh_projection_4d()
{
    if (projection_mode_4d != applied_projection_mode) {
        int silent = sv::silent;
        sv::silent = 1;
        fourd_to_3d_command(projection_mode_4d, "", 0);
        sv::silent = silent;
    }
}

// ---------------------------------------------------------------------------
// Planes and the hue map
// ---------------------------------------------------------------------------

void fourd_plane_command(int count, int plane, int j, int k)
{
    if (count == 3) {
        if ((unsigned)plane > 2 || (unsigned)j > 3 || (unsigned)k > 3)
            complain("Improper values.");
        else {
            rotation_planes_4d[plane][0] = 1 << (3 - j);
            rotation_planes_4d[plane][1] = 1 << (3 - k);
        }
    }
    int ax[3][2];
    for (int i = 0; i < 3; ++i)
        for (int e = 0; e < 2; ++e)
            ax[i][e] = axis_of_mask(rotation_planes_4d[i][e]);
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "4d rotation planes set to (%d, %d), (%d, %d), (%d, %d).\n",
             ax[0][0], ax[0][1], ax[1][0], ax[1][1], ax[2][0], ax[2][1]);
    print_message(message_buffer);
}

void fourd_curve_command(int count, double v1, double v2, double h1, double h2)
{
    if (count == 0) {
        hue_map_4d.on = 0;
        print_message("curve colour mode set to default.\n");
        return;
    }
    if (v2 - v1 == 0.0) {
        complain("!range must be non-zero.");
        return;
    }
    hue_map_4d = {1, v1, v2, h1, h2, (h2 - h1) / (v2 - v1)};
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%f maps to hue of %f\n%f maps to hue of %f\n", v1, h1, v2, h2);
    print_message(message_buffer);
}

double hue_map_value(double v)
{
    if (v < hue_map_4d.lo)
        return hue_map_4d.hue_lo;
    if (v > hue_map_4d.hi)
        return hue_map_4d.hue_hi;
    return (v - hue_map_4d.lo) * hue_map_4d.slope + hue_map_4d.hue_lo;
}

// ---------------------------------------------------------------------------
// The suspension
// ---------------------------------------------------------------------------

// Unit normal of the triangle (a, b, c); a zero normal stays zero.
static Vector triangle_normal(const Vector &a, const Vector &b, const Vector &c)
{
    Vector ab, ac, n, u;
    sub_vector(&ab, &b, &a);
    sub_vector(&ac, &c, &a);
    cross_vector(&n, &ab, &ac);
    unit_or_zero(&u, &n);
    return u;
}

int build_suspension_records()
{
    build_rotation_4d();
    refresh_projection_4d();
    if (bead_count != remembered_bead_count || suspension_segments.size() != (size_t)bead_count) {
        try {
            suspension_segments.assign(bead_count > 0 ? bead_count : 0, Segment4d{});
        } catch (const std::bad_alloc &) {
            complain("Can't get memory for Segment4ds.");
            suspension_ready = 0;
            return 0;
        }
        remembered_bead_count = bead_count;
    }
    double w = sv::fourd_w;
    projection_4d_function(&suspension_poles[0], Point4d{0, 0, 0, w});
    projection_4d_function(&suspension_poles[1], Point4d{0, 0, 0, -w});
    double t = 1.1 * w;
    projection_4d_function(&axis_tips_4d[0], Point4d{t, 0, 0, 0});
    projection_4d_function(&axis_tips_4d[1], Point4d{0, t, 0, 0});
    projection_4d_function(&axis_tips_4d[2], Point4d{0, 0, t, 0});
    projection_4d_function(&axis_tips_4d[3], Point4d{0, 0, 0, t});
    for (int i = 0; i < bead_count; ++i) {
        const Vector &P = bead_positions[i];
        const Vector &Q = bead_positions[(i + 1) % bead_count];
        Segment4d &s = suspension_segments[i];
        projection_4d_function(&s.A, Point4d{P.x, P.y, P.z, 0});
        projection_4d_function(&s.B, Point4d{Q.x, Q.y, Q.z, 0});
        s.U = triangle_normal(s.A, s.B, suspension_poles[0]);
        s.V = triangle_normal(s.B, s.A, suspension_poles[1]);
        negate_vector(&s.minus_U, &s.U);
        negate_vector(&s.minus_V, &s.V);
    }
    knot_drawing_mode = DRAW_FOURD;
    suspension_ready = 1;
    spun_surface_ready = 0;
    sv::dirty = 1;
    if (fourd_colour_style == 0)
        TOOLS_UPCALL(backface, 1);
    return 1;
}

void make_suspension()
{
    fourd_shown = FOURD_SUSPENSION;
    build_rotation_4d();
    if (!graphics_enabled)
        return;
    build_suspension_records();
}

// ---------------------------------------------------------------------------
// `spin` and `suspend`
// ---------------------------------------------------------------------------

static void refresh_degree_copies()
{
    for (int i = 0; i < 3; ++i)
        rotation_degrees_4d[i] = rotation_angles_4d[i] / DEGREES;
}

void spin_command(const char *name, CommandArgs &args)
{
    bool suspend = strcmp(name, "suspend") == 0;
    int n = args.nargs;
    if (component_count == 0 && !surface_from_file)
        return;
    if (suspend && component_count != 1 && !surface_from_file)
        complain("A suspended link may self intersect in 4d,\n       but proceeding anyway.");
    const char *w1 = n >= 1 ? args.words[1] : "";
    bool any_random = false;
    if (n >= 1 && match_prefix(w1, "tincr")) {
        if (n == 2) {
            tincr_speed = args.reals[1];
            return;
        }
        double t = elapsed_seconds();
        double dt = t - tincr_last;
        for (int i = 0; i < 3; ++i)
            rotation_angles_4d[i] += args.reals[i + 1] * DEGREES * dt * tincr_speed;
        tincr_last = t;
    } else if (n >= 1 && match_prefix(w1, "incr")) {
        for (int i = 0; i < 3; ++i)
            rotation_angles_4d[i] += args.reals[i + 1] * DEGREES;
    } else {
        for (int i = 0; i < 3; ++i)
            if (n >= i + 1 && args.words[i + 1][0] != '`')
                rotation_angles_4d[i] = args.reals[i] * DEGREES;
        for (int i = 0; i < 3; ++i)
            if (n >= i + 1 && args.words[i + 1][0] == 'r') {
                rotation_angles_4d[i] = rand_real(0.0, 2 * M_PI);
                any_random = true;
            }
    }
    for (int i = 0; i < 3; ++i) {
        rotation_angles_4d[i] = positive_mod(rotation_angles_4d[i], 2 * M_PI);
        if (rotation_angles_4d[i] >= 2 * M_PI)
            rotation_angles_4d[i] = 0;
    }
    refresh_degree_copies();
    if (any_random) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                 "4d rotation angles: theta0 = %.1f, theta1 = %.1f, theta2 = %.1f\n", rotation_degrees_4d[0],
                 rotation_degrees_4d[1], rotation_degrees_4d[2]);
        print_message(message_buffer);
    }
    if (suspend)
        make_suspension();
    else
        make_spun_surface();
    TOOLS_UPCALL(panel_refresh);
}

void fourd_reset()
{
    int silent = sv::silent;
    sv::silent = 1;
    fourd_plane_command(3, 0, 0, 3);
    fourd_plane_command(3, 1, 1, 2);
    fourd_plane_command(3, 2, 2, 3);
    fourd_to_3d_command(FOURD_PERSPECTIVE, "persp", 1);
    sv::silent = silent;
    fourd_set_axis_labels("x", "y", "z", "w");
    set_fourd_display_mode("s", "", 1);
    fourd_movie_toggle = 0;
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

int spin_action(CommandArgs &args)
{
    spin_command("spin", args);
    return 1;
}

int suspend_action(CommandArgs &args)
{
    spin_command("suspend", args);
    return 1;
}

int fourd_plane_action(CommandArgs &args)
{
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < args.nargs; ++i)
        if (!arg_int(args, i, -INT_MAX, INT_MAX, &values[i]))
            return 1;
    fourd_plane_command(args.nargs, values[0], values[1], values[2]);
    return 1;
}

// `4dto3d [orthographic|perspective|hopf|test|MODE]`: a word that is no
// projection name is read as a mode number, so it must be one.
int fourd_to_3d_action(CommandArgs &args)
{
    if (args.nargs >= 1 && !is_number_kind(args.kinds[0])) {
        static const char *const names[] = {"orthographic", "perspective", "hopf", "test"};
        bool named = false;
        for (const char *name : names)
            named = named || match_prefix(args.words[1], name);
        if (!named) {
            complain_s("!`%s' is no projection (orthographic, perspective, hopf or test) nor a number",
                       args.words[1]);
            return 1;
        }
    }
    int mode = args.nargs >= 1 ? args.ints[0] : projection_mode_4d;
    fourd_to_3d_command(mode, args.words[1], args.nargs);
    return 1;
}

int fourd_curve_action(CommandArgs &args)
{
    const int n = args.nargs;
    if (!args_real_from(args, 0))
        return 1;
    fourd_curve_command(n, n >= 1 ? args.reals[0] : 0, n >= 2 ? args.reals[1] : 0, n >= 3 ? args.reals[2] : 0,
                        n >= 4 ? args.reals[3] : 0);
    return 1;
}
