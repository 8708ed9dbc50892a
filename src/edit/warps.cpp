// Warps (see warps.h).
#include "edit/warps.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/extents.h"
#include "model/link.h"
#include "model/snapshot.h"

WarpPath warp_path = {nullptr, nullptr, 0, 0.0, WARP_CONFORMAL, 0.0, 0.0, nullptr};

// Bytes per station the installation reports (two strands and the
// midpoint path).
constexpr int WARP_BYTES_PER_STATION = 48;

static void mark_moved()
{
    sv::locdirty = 1;
    sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// Wrap about the y axis
// ---------------------------------------------------------------------------

void wrap_around_y_axis(const char *, int nargs, double gap)
{
    if (bead_count < 1)
        return;
    Vector hi, lo;
    get_bounding_box(&hi, &lo);
    double g = nargs >= 2 ? gap : WARP_DEFAULT_GAP;
    // The circumference is the link's extent plus the gap. With x from 0 to 9 and a gap of 1 it is
    // 10, so the far end lands at 324 degrees, 36 short of a full turn.
    double l = hi.x - lo.x + g;
    if (l == 0)
        return;
    double r0 = l / (2 * M_PI);
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        // Beads at z = 0 land on the circle of length l, where distances along x are kept; z
        // shifts the radius.
        double theta = 2 * M_PI * p.x / l, r = p.z + r0;
        p = {r * sin(theta), p.y, r * cos(theta)};
    }
    mark_moved();
}

// ---------------------------------------------------------------------------
// The warping link
// ---------------------------------------------------------------------------

static void midpoint(Vector *m, int i)
{
    midpoint_vector(m, &warp_path.a[i], &warp_path.b[i]);
}

int install_warp_link()
{
    if (component_count != 2 ||
        component_table[0].last - component_table[0].first != component_table[1].last - component_table[1].first) {
        complain("!Can't use that thing as warping link.");
        return 0;
    }
    // The old link goes before the new one is allocated; with the count at 0, a failed install
    // leaves nothing installed.
    free(warp_path.a);
    free(warp_path.b);
    warp_path.a = warp_path.b = nullptr;
    warp_path.count = 0;
    int n = component_table[0].last - component_table[0].first + 1;
    warp_path.a = (Vector *)malloc(sizeof(Vector) * n);
    if (!warp_path.a) {
        complain("!Can't get memory for A.");
        return 0;
    }
    warp_path.b = (Vector *)malloc(sizeof(Vector) * n);
    if (!warp_path.b) {
        free(warp_path.a);
        warp_path.a = nullptr;
        complain("!Can't get memory for B.");
        return 0;
    }
    // Copies, so the warping link stays as it was when the current link is edited or replaced.
    for (int i = 0; i < n; ++i) {
        warp_path.a[i] = bead_positions[component_table[0].first + i];
        warp_path.b[i] = bead_positions[component_table[1].first + i];
    }
    double length = 0;
    for (int i = 0; i < n; ++i) {
        Vector m, m1;
        midpoint(&m, i);
        midpoint(&m1, (i + 1) % n);
        length += distance_vector(&m, &m1);
    }
    warp_path.length = length;
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Warp path length is %f, (bytes = %d)\n", length,
             WARP_BYTES_PER_STATION * n);
    print_message(message_buffer);
    warp_path.count = n;
    return 1;
}

// unit(v), or zero for a zero v (a station without a normal then adds
// nothing along it).
static Vector unit_or_zero(Vector v)
{
    normalize_vector(&v, &v);
    return v;
}

// p = o + s1 d1 + s2 d2 + s3 d3.
static Vector combine(const Vector &o, double s1, const Vector &d1, double s2, const Vector &d2, double s3,
                      const Vector &d3)
{
    return {o.x + s1 * d1.x + s2 * d2.x + s3 * d3.x, o.y + s1 * d1.y + s2 * d2.y + s3 * d3.y,
            o.z + s1 * d1.z + s2 * d2.z + s3 * d3.z};
}

// Builds a frame at the station: d across from strand a to b, e the step to the next midpoint, c
// square to both. Only e keeps its length, so f slides the bead linearly between midpoints while k
// scales u and z.
static void conformal_station(Vector *out, int i, int j, double u, double f, double z)
{
    Vector mi, mj, d, e, c;
    midpoint(&mi, i);
    midpoint(&mj, j);
    sub_vector(&d, &warp_path.b[i], &warp_path.a[i]);
    d = unit_or_zero(d);
    sub_vector(&e, &mj, &mi);
    cross_vector(&c, &d, &e);
    c = unit_or_zero(c);
    double k = warp_path.section_scale;
    *out = combine(mi, k * u, d, f, e, k * z, c);
}

// Takes the cross-section from the z axis instead of the strands, which count only through their
// midpoints: c lies level and square to the path. A vertical step makes c zero and drops the u
// part.
static void bbconformal_station(Vector *out, int i, int j, double u, double f, double z)
{
    Vector mi, mj, e, c, up = {0, 0, 1};
    midpoint(&mi, i);
    midpoint(&mj, j);
    sub_vector(&e, &mj, &mi);
    cross_vector(&c, &e, &up);
    c = unit_or_zero(c);
    double k = warp_path.section_scale;
    *out = combine(mi, k * u, c, f, e, k * z, up);
}

// Here d keeps its length, so at station i u = 0 lies on strand a and u = 1 on strand b; f steps
// along strand a, and z is not scaled.
static void boundary_station(Vector *out, int i, int j, double u, double f, double z)
{
    Vector d, e, c;
    sub_vector(&d, &warp_path.b[i], &warp_path.a[i]);
    sub_vector(&e, &warp_path.a[j], &warp_path.a[i]);
    cross_vector(&c, &d, &e);
    c = unit_or_zero(c);
    *out = combine(warp_path.a[i], u, d, f, e, z, c);
}

int warp_along_path()
{
    int n = warp_path.count;
    if (n == 0) {
        complain("!Nothing installed as warping link.");
        return 0;
    }
    save_undo_point();
    double rho_max = 0, rho_min = 0;
    get_radial_range(&rho_max, &rho_min);
    double mid = (rho_min + rho_max) / 2;
    warp_path.mid_radius = mid;
    print_message("Using ");
    print_message(warp_path.method == WARP_CONFORMAL ? "conformal"
                  : warp_path.method == WARP_BBCONFORMAL ? "bbconformal"
                                                        : "boundary");
    print_message(" warping.\n");
    double origin, factor = 1;
    if (warp_path.method == WARP_BOUNDARY) {
        warp_path.station_map = boundary_station;
        origin = rho_min;
        // Radii then run from 0 to 1 across the link. If all beads share one radius the factor
        // stays 1 and u is 0 throughout.
        if (rho_max != rho_min)
            factor = 1 / (rho_max - rho_min);
    } else {
        warp_path.station_map = warp_path.method == WARP_CONFORMAL ? conformal_station : bbconformal_station;
        // Scales the section as much as the core is stretched: a path of length 8 pi against a mid
        // radius of 2 gives 2. With every bead on the axis mid is 0 and the scale falls back to 1.
        warp_path.section_scale = mid != 0 ? warp_path.length / (2 * M_PI * mid) : 1.0;
        origin = mid;
    }
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        double rho = sqrt(p.x * p.x + p.y * p.y);
        double theta = atan2(p.y, p.x);
        if (theta < 0)
            theta += 2 * M_PI;
        // The small cut keeps t below n, so a full turn does not step past the last station. With
        // 5 stations, an angle of pi gives t of about 2.5: station 2, halfway to 3.
        double t = theta * (n - 1e-5) / (2 * M_PI);
        int i = (int)t;
        if (i >= n)
            i = n - 1;
        double f = t - i;
        int j = (i + 1) % n;
        warp_path.station_map(&p, i, j, (rho - origin) * factor, f, p.z);
    }
    mark_moved();
    return 1;
}

// ---------------------------------------------------------------------------
// Rectangles and annuli
// ---------------------------------------------------------------------------

int rect_to_annulus(int values, double x0, double y0, double x1, double y1, double r, double w)
{
    if (values == 2 || values == 3) {
        complain("!bad use of this command");
        return 0;
    }
    if (values < 2) {
        if (bead_count < 1)
            return 0;
        // Without a rectangle the link's own box serves; a positive margin, split below and above,
        // leaves a gap where the two y ends come round to meet.
        double margin = values == 1 ? x0 : 0;
        Vector hi, lo;
        get_bounding_box(&hi, &lo);
        x0 = lo.x;
        x1 = hi.x;
        y0 = lo.y - margin / 2;
        y1 = hi.y + margin / 2;
    }
    if (x0 == x1 || y0 == y1) {
        complain("!bad values for rectangle");
        return 0;
    }
    save_undo_point();
    double d = x1 - x0;
    double width = values >= 6 ? w : d;
    // The default middle radius is at least half the width, so the inner edge does not cross the
    // axis. A box 2 wide and 10 high gets 10 / pi, about 3.18, and spans 2.18 to 4.18.
    double radius = values >= 5 ? r : fmax((y1 - y0) / M_PI, width / 2);
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        double rho = (p.x - (x0 + x1) / 2) * width / d + radius;
        double phi = 2 * M_PI * (p.y - y0) / (y1 - y0);
        p.x = rho * cos(phi);
        p.y = rho * sin(phi);
    }
    sv::dirty = 1;
    new_command();
    return 1;
}

int annulus_to_annulus(int values, double r1, double r2, double s1, double s2)
{
    if (values < 3) {
        complain("!Needs more arguments.");
        return 0;
    }
    // Three values keep the width: 1 to 3 with an inner target of 2 ends at 4.
    if (values == 3)
        s2 = r2 - r1 + s1;
    if (r1 == 0 || r1 == r2) {
        complain("!Bad values for arguments.");
        return 0;
    }
    save_undo_point();
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        double rho = sqrt(p.x * p.x + p.y * p.y);
        // A bead on the axis has no direction to move in, and rho divides below.
        if (rho == 0)
            continue;
        // Three pieces that join at r1 and r2: scaled inside, linear between, shifted outside.
        // With 1..2 going to 1..3, a radius of 1.5 becomes 2 and 4 becomes 5.
        double to = rho < r1 ? rho * s1 / r1 : rho < r2 ? s1 + (rho - r1) * (s2 - s1) / (r2 - r1) : rho - r2 + s2;
        p.x *= to / rho;
        p.y *= to / rho;
    }
    mark_moved();
    new_command();
    return 1;
}

void squeeze_annulus(double factor)
{
    if (bead_count < 1)
        return;
    double hi = 0, lo = 0;
    get_radial_range(&hi, &lo);
    // Slightly wider than the link, so its beads fall in the linear piece. A bead on the axis
    // makes r1 0, which annulus_to_annulus refuses.
    double r2 = hi * 1.001, r1 = lo / 1.001;
    // Leaving that widening aside, radii 2..4 with a factor of 0.5 become 2.5..3.5.
    double mid = (r1 + r2) / 2, half = (r2 - r1) * factor / 2;
    annulus_to_annulus(4, r1, r2, mid - half, mid + half);
    new_command();
}

// ---------------------------------------------------------------------------
// Lorenz folds
// ---------------------------------------------------------------------------

void lorenz_fold(bool x_fold)
{
    double R = sv::R_torus, d = sv::d_torus;
    double a, b, c, e0, e1, h;
    // Both folds put the strip's x = 0 edge on the same segment: for R = 3 and d = 1, y from 0 to
    // 1 runs from -1 to 1 along the x axis. The rings then turn about centres on opposite sides of
    // it.
    if (x_fold) {
        a = R - d, b = d, c = -2 * M_PI, e0 = 0, e1 = -(R + d) / 2, h = 2 * sv::close;
    } else {
        a = d - R, b = R, c = 2 * M_PI, e0 = M_PI, e1 = (R + d) / 2, h = -2 * sv::close;
    }
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Warping along %f %f %f %f %f %f %f\n", a, b, c, e0, e1, 0.0,
             0.0);
    print_message(message_buffer);
    for (int i = 0; i < bead_count; ++i) {
        Vector &p = bead_positions[i];
        double rho = a * p.y + b, phi = c * p.x + e0, s = rho * sin(phi);
        // The original z is dropped. Beads with s above 0 reach h by a ramp that ends at s = 0.2,
        // so s = 0.1 gives half of h; the rest lie at 0.
        double lift = s > 0 ? fmin(1.0, 5 * s) * h : 0;
        p = {rho * cos(phi) + e1, s, lift};
    }
    // The beads moved: the view and the measures must follow.
    mark_moved();
}

bool in_cyclic_window(int i, int j, int n, int d)
{
    // For n = 10 and d = 2, i = 1 takes 9, 0, 1, 2, 3 and i = 9 takes 7, 8, 9, 0, 1. When the
    // window overruns both ends, j <= hi in the first case already holds for every j below n.
    int lo = i - d, hi = i + d;
    if (lo < 0)
        return j <= hi || j >= lo + n;
    if (hi >= n)
        return j >= lo || j <= hi - n;
    return lo <= j && j <= hi;
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

int warp_action(CommandArgs &args)
{
    const char *w = args.words[1];
    const double *v = &args.reals[1];
    int values = args.nargs >= 1 ? args.nargs - 1 : 0;
    const bool takes_numbers = !strcmp(w, "x") || !strcmp(w, "y") || !strcmp(w, "z") ||
                               (w[0] && (match_prefix(w, "rec2ann") || match_prefix(w, "ann2ann") ||
                                         match_prefix(w, "sannulus")));
    if (takes_numbers && !args_real_from(args, 1))
        return 1;
    // An empty word fails the w[0] tests and reaches the complaint. An abbreviation goes to the
    // first option that accepts it, so the order matters. The three method words only set what the
    // next warp along the path uses.
    if (!strcmp(w, "x") || !strcmp(w, "y") || !strcmp(w, "z"))
        wrap_around_y_axis(w, args.nargs, v[0]);
    else if (w[0] && match_prefix(w, "install"))
        install_warp_link();
    else if (w[0] && (match_prefix(w, "along") || match_prefix(w, "about")))
        warp_along_path();
    else if (w[0] && match_prefix(w, "rec2ann"))
        rect_to_annulus(values, v[0], v[1], v[2], v[3], v[4], v[5]);
    else if (w[0] && match_prefix(w, "ann2ann"))
        annulus_to_annulus(values, v[0], v[1], v[2], v[3]);
    else if (w[0] && match_prefix(w, "sannulus"))
        squeeze_annulus(v[0]);
    else if (w[0] && match_prefix(w, "xlorenz"))
        lorenz_fold(true);
    else if (w[0] && match_prefix(w, "ylorenz"))
        lorenz_fold(false);
    else if (w[0] && match_prefix(w, "conformal"))
        warp_path.method = WARP_CONFORMAL;
    else if (w[0] && match_prefix(w, "bbconformal"))
        warp_path.method = WARP_BBCONFORMAL;
    else if (w[0] && match_prefix(w, "boundary"))
        warp_path.method = WARP_BOUNDARY;
    else
        complain("!Unknown warping option.");
    return 1;
}
