// Chains of rings, hedgehogs, helices, Bezier arcs and spools.
//
//   chain     NCOMP rings of NBEADS beads, centres on the circle of radius
//             D-chain in the xy plane, ring k turned by delta = HALFTWISTS
//             pi / NCOMP + pi / 2 from ring k - 1, so neighbours link once
//   hedgehog  a closed polygon whose edges are pairs of opposite vectors
//   helix     rho(t) (cos A t, sin B t) and z rising RISE per turn
//   arc       a cubic Bezier arc between two points of the utility sphere
//   spool     a thread of unit steps wound on a spool inside a ball
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "common/common.h"
#include "common/random.h"
#include "construct/families.h"
#include "model/info.h"
#include "model/link.h"
#include "model/load.h"
#include "model/primitives.h"
#include "model/snapshot.h"
#include "construct/upcalls.h"

int spool_closed = 1;
// Kept between commands, so the two ends of an arc can be placed by separate `arc` commands.
ArcState arc_state;

// ---------------------------------------------------------------------------
// chain
// ---------------------------------------------------------------------------

void construct_ring(const Vector *centre, const Vector *axis, int n, double radius)
{
    // e1 and e2 become perpendicular vectors of length `radius` in the plane across the axis; the
    // ring is centre + cos t e1 + sin t e2. Beads are written past bead_count, so the caller must
    // have reserved room for n beads and one component, as chain_command does through
    // begin_construction.
    Vector e1, e2;
    perpendicular_vector(&e1, axis);
    cross_vector(&e2, &e1, axis);
    normalize_vector(&e1, &e1);
    normalize_vector(&e2, &e2);
    mult_vector(&e1, &e1, radius);
    mult_vector(&e2, &e2, radius);
    Vector *out = bead_positions + bead_count;
    double t = 0;
    // Stops one step short of the full turn: the closed flag supplies the edge from the last bead
    // back to the first, and a bead at 2π would repeat bead 0.
    for (int i = 0; i < n; ++i, t += 2 * M_PI / n) {
        out[i] = Vector{centre->x + cos(t) * e1.x + sin(t) * e2.x, centre->y + cos(t) * e1.y + sin(t) * e2.y,
                        centre->z + cos(t) * e1.z + sin(t) * e2.z};
        if (i > 0 && distance_vector(&out[i], &out[i - 1]) == 0)
            complain("zero length cylinder in `construct_ring'!!!");
    }
    int c = component_count++;
    Component &k = component_table[c];
    // The range is taken from bead_count before it is advanced below.
    k.first = bead_count;
    k.last = bead_count + n - 1;
    k.closed = 1;
    k.name[0] = '\0';
    bead_count += n;
    relink_component(c);
}

void chain_command(int ncomp, int nbeads, int nargs, double halftwists, double angle)
{
    if (nargs < 1)
        ncomp = 12;
    if (nargs < 2)
        nbeads = 9;
    if (nargs < 3)
        halftwists = 0;
    // phi is the tilt of a ring's axis out of the xy plane. The first ring starts at 90 degrees,
    // its axis along z, plus the optional fourth argument in degrees.
    double phi = M_PI / 2 + (nargs >= 4 ? angle * M_PI / 180 : 0);
    if (ncomp <= 3) {
        complain_d("!can't make a chain with %d components", ncomp);
        return;
    }
    if (nbeads <= 3) {
        complain_d("!can't make chains with %d beads in each ring", nbeads);
        return;
    }
    if (halftwists != round_to_int(halftwists))
        print_message("Non-integral number of half-twists may cause weirdness.\n");
    // After ncomp rings the axis must have turned by a multiple of π to match the first ring. An
    // odd count leaves a quarter turn over, which the extra half of a half-twist makes up: 5 rings
    // with 0 half-twists get delta = 0.1π + 0.5π, and 5 delta = 3π.
    if (ncomp % 2)
        halftwists += 0.5;
    // The product is formed in long long first, since the int product passed to begin_construction
    // below could overflow.
    if ((long long)ncomp * nbeads > INT_MAX) {
        char text[120];
        snprintf(text, sizeof text, "!too many beads (%lld) to make construction", (long long)ncomp * nbeads);
        complain(text);
        return;
    }
    if (!begin_construction(ncomp * nbeads, ncomp))
        return;
    double delta = halftwists * M_PI / ncomp + M_PI / 2;
    // 2 D_chain sin(π / ncomp) is the distance between neighbouring centres, so d_chain is the
    // ring radius as a fraction of that spacing. For 12 rings the spacing is about 0.518 D_chain.
    double rho = 2 * sv::d_chain * sv::D_chain * sin(M_PI / ncomp);
    double theta = 0;
    for (int k = 0; k < ncomp; ++k, theta += 2 * M_PI / ncomp, phi += delta) {
        Vector u = {cos(theta), sin(theta), 0};
        Vector centre = {sv::D_chain * u.x, sv::D_chain * u.y, 0};
        // The axis stays in the plane of the outward direction u and z, hence at right angles to
        // the large circle's tangent at this centre.
        Vector axis = {cos(phi) * u.x, cos(phi) * u.y, sin(phi)};
        construct_ring(&centre, &axis, nbeads, rho);
    }
    // construct_ring raises no flags itself, so they are set once after the last ring.
    sv::locdirty = sv::dirty = 1;
    if (sv::auto_colour)
        spread_component_hues();
    new_command();
}

// Values are passed on even when they were not given; chain_command looks at nargs and puts its
// defaults in their place.
int chain_action(CommandArgs &a)
{
    chain_command(a.ints[0], a.ints[1], a.nargs, a.reals[2], a.reals[3]);
    return 1;
}

// ---------------------------------------------------------------------------
// hedgehog
// ---------------------------------------------------------------------------

void make_hedgehog_points(Vector *out, int k, double r)
{
    struct Edge {
        Vector v;
        double key;
    };
    // Holds k random directions and their opposites, so the 2k edges add up to zero and the
    // polygon closes whatever their order.
    std::vector<Edge> edges(2 * k);
    for (int i = 0; i < k; ++i) {
        Vector v;
        random_unit_vector(&v);
        edges[2 * i] = {Vector{r * v.x, r * v.y, r * v.z}, rand_uniform()};
        edges[2 * i + 1] = {Vector{-r * v.x, -r * v.y, -r * v.z}, rand_uniform()};
    }
    // Sorting by random keys shuffles the edges, so a vector and its opposite need not be
    // neighbours.
    std::stable_sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.key > b.key; });
    out[0] = Vector{0, 0, 0};
    // Edge 0 is not added: the other edges sum to its opposite, so the closing edge from the last
    // point back to the origin is edge 0 itself, of length r like the rest.
    for (int i = 1; i < 2 * k; ++i)
        out[i] = Vector{out[i - 1].x + edges[i].v.x, out[i - 1].y + edges[i].v.y, out[i - 1].z + edges[i].v.z};
}

void hedgehog_command(int n, int nargs, double r)
{
    if (nargs < 1)
        n = sv::N_torus;
    if (nargs < 2)
        r = 1.0;
    if (n < 4) {
        complain_d("alarming number (%d) of vertices requested", n);
        return;
    }
    // Edges come in pairs, so an odd count is rounded down: 7 becomes 6. The check above leaves at
    // least 4.
    n -= n % 2;
    if (!begin_construction(n, 1))
        return;
    // The points go just past the beads in use, and append_component then makes a closed component
    // of them.
    make_hedgehog_points(bead_positions + bead_count, n / 2, r);
    append_component(n, 1);
}

int hedgehog_action(CommandArgs &a)
{
    hedgehog_command(a.ints[0], a.nargs, a.reals[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// helix
// ---------------------------------------------------------------------------

int helix_action(CommandArgs &a)
{
    if (a.nargs >= 1 && strcmp(a.words[1], "?") == 0) {
        print_message("Usage: helix NBEADS [RADIUS [RISE [NTURNS]]]\n");
        print_message("       where RADIUS can be of the form INNERRADIUS/OUTERRADIUS\n");
        return 1;
    }
    int n = sv::N_torus;
    double inner = 10.0, outer = 10.0, rise = 1.8, turns = 3.0, A = 1.0, B = 1.0;
    // More than six arguments count as none, so the defaults apply throughout.
    int given = a.nargs >= 1 && a.nargs <= 6 ? a.nargs : 0;
    if (given >= 1)
        n = a.ints[0];
    if (given >= 2) {
        // words counts from 1 and reals from 0, so words[2] and reals[1] are the same argument.
        const char *w = a.words[2];
        if (strchr(w, '/')) {
            char extra;
            // The trailing %c catches leftover text: "5/8" converts two items and passes, "5/8x"
            // converts three and is refused.
            if (sscanf(w, "%lf/%lf%c", &inner, &outer, &extra) != 2) {
                complain("!radius can be either a single number or of form INNERRADIUS/OUTERRADIUS");
                return 1;
            }
        } else
            inner = outer = a.reals[1];
    }
    if (given >= 3)
        rise = a.reals[2];
    if (given >= 4)
        turns = a.reals[3];
    if (given >= 5)
        A = a.reals[4];
    if (given >= 6)
        B = a.reals[5];
    if (n < 4) {
        complain_d("!absurd number (%d) of beads requested", n);
        return 1;
    }
    // The room is checked before anything is deleted, so a refused check
    // leaves the link as it was.
    if (!begin_construction(n, 1))
        return 1;
    char name[160];
    if (inner == outer)
        snprintf(name, sizeof name, "helix radius %f, rise %f, number of turns %f", inner, rise, turns);
    else
        snprintf(name, sizeof name, "helix radius %f-%f, rise %f, number of turns %f", inner, outer, rise, turns);
    Vector *out = bead_positions + bead_count;
    // n beads span n - 1 gaps, so the last bead falls on the end of the last turn.
    double t = 0, step = 2 * M_PI * turns / (n - 1);
    for (int i = 0; i < n; ++i, t += step) {
        double f = (double)i / (n - 1), rho = inner + (outer - inner) * f;
        // t runs from 0 to 2π turns, and subtracting half the total rise centres the helix on z =
        // 0: 3 turns of rise 1.8 go from -2.7 to 2.7. Unequal A and B make the x and y
        // oscillations run at different rates.
        out[i] = Vector{rho * cos(A * t), rho * sin(B * t), rise * t / (2 * M_PI) - turns * rise / 2};
    }
    append_component(n, 0);
    std::string line = std::string("name \"") + name + "\"";
    run_command_line(line.data());
    return 1;
}

// ---------------------------------------------------------------------------
// arc
// ---------------------------------------------------------------------------

void bezier_points(Vector *out, int n, const Vector *p0, const Vector *p1, const Vector *p2, const Vector *p3)
{
    // Writes n + 1 points including both ends, so out needs room for one more than n. With n = 0
    // only p0 is written.
    if (n < 0)
        return;
    double t = 0;
    for (int i = 0; i <= n; ++i, t += n > 0 ? 1.0 / n : 0) {
        double s = 1 - t;
        // The cubic Bernstein weights, which sum to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
        double c0 = s * s * s, c1 = 3 * t * s * s, c2 = 3 * t * t * s, c3 = t * t * t;
        out[i] = Vector{c0 * p0->x + c1 * p1->x + c2 * p2->x + c3 * p3->x,
                        c0 * p0->y + c1 * p1->y + c2 * p2->y + c3 * p3->y,
                        c0 * p0->z + c1 * p1->z + c2 * p2->z + c3 * p3->z};
    }
}

void reset_arc_state()
{
    for (Vector &p : arc_state.p)
        p = Vector{0, 0, 0};
    arc_state.ends_set = 0;
    arc_state.longitude = arc_state.latitude = 0;
    arc_state.initialised = true;
}

int build_arc(int n)
{
    // A refused count also discards the ends placed so far, whereas a failed room check below
    // keeps them.
    if (n < 3 || n > 1022) {
        complain_d("!ridiculous value of `%d' for number of beads", n);
        reset_arc_state();
        return 0;
    }
    if (!begin_construction(n, 1))
        return 0;
    bezier_points(bead_positions + bead_count, n - 1, &arc_state.p[0], &arc_state.p[1], &arc_state.p[2],
                  &arc_state.p[3]);
    // Only the count of ends is cleared. The control points and angles stay, so a further `arc N`
    // draws the same curve again.
    arc_state.ends_set = 0;
    append_component(n, 0);
    return 1;
}

// Places the next end of the arc on the utility sphere; false when both
// are placed already.
static bool place_arc_end(bool inwards)
{
    Vector c;
    double r;
    construct_upcalls.utility_sphere(&c, &r);
    // a is measured from the z axis, so latitude 0 is the equator: latitude 0 and longitude 0 give
    // D = (r, 0, 0). `beyond` lies at twice the radius, outside the sphere.
    double a = (90 - arc_state.latitude) * M_PI / 180, b = arc_state.longitude * M_PI / 180;
    Vector D = {r * sin(a) * cos(b), r * sin(a) * sin(b), r * cos(a)};
    Vector on = {c.x + D.x, c.y + D.y, c.z + D.z}, beyond = {c.x + 2 * D.x, c.y + 2 * D.y, c.z + 2 * D.z};
    // A Bezier curve leaves p[0] towards p[1] and reaches p[3] from the side of p[2]. Travelling
    // inwards therefore puts p[1] at the centre for the first end but p[2] beyond the sphere for
    // the second, and outwards swaps the two.
    if (arc_state.ends_set == 0) {
        arc_state.p[0] = on;
        arc_state.p[1] = inwards ? c : beyond;
    } else if (arc_state.ends_set == 1) {
        arc_state.p[3] = on;
        arc_state.p[2] = inwards ? beyond : c;
    } else {
        complain("!incorrect usage");
        return false;
    }
    arc_state.ends_set++;
    return true;
}

int arc_action(CommandArgs &a)
{
    if (!arc_state.initialised)
        reset_arc_state();
    // The full form: the bead count, then x, y, z of the four control points in reals[1] to
    // reals[12].
    if (a.nargs == 13) {
        if (!args_real_from(a, 0))
            return 1;
        for (int i = 0; i < 4; ++i)
            arc_state.p[i] = Vector{a.reals[1 + 3 * i], a.reals[2 + 3 * i], a.reals[3 + 3 * i]};
        build_arc(a.ints[0]);
        return 1;
    }
    // Words act from left to right, so an angle must come before the end it applies to. `arc in
    // longitude 90 out 50` places the first end at the current longitude, the second at 90
    // degrees, and then builds 50 beads.
    for (int i = 1; i <= a.nargs; ++i) {
        const char *w = a.words[i];
        if (strcmp(w, "in") == 0 || strcmp(w, "out") == 0) {
            if (!place_arc_end(w[0] == 'i'))
                return 1;
        } else if (match_prefix(w, "init")) {
            reset_arc_state();
        } else if (match_prefix(w, "latitude") || match_prefix(w, "longitude")) {
            bool latitude = w[1] == 'a';
            double *angle = latitude ? &arc_state.latitude : &arc_state.longitude;
            // An angle word without a value only prints the current setting.
            if (i < a.nargs) {
                double value;
                // Argument index i is the word after w, as the words count from 1; the increment
                // below then steps over it.
                if (!arg_real(a, i, &value))
                    return 1;
                *angle = value;
                ++i;
            }
            print_message_f(latitude ? "latitude is %f\n" : "longitude is %f\n", *angle);
        } else if (a.kinds[i - 1] == KIND_INTEGER) {
            // A bare integer is the bead count. It builds the arc and ends the command, so later
            // words are not read.
            build_arc(a.ints[i - 1]);
            return 1;
        } else {
            complain("!something was incorrectly done");
            // An unknown word clears the ends and angles, but the words after it are still
            // handled.
            reset_arc_state();
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// spool
// ---------------------------------------------------------------------------

int wind_spool(int n, Vector *p, double R, double r, double h)
{
    p[0] = Vector{1.5, 0, 0};
    // Keeps R² - (r + 1)² from going negative under the root that limits the height below.
    if (r + 1 > R) {
        complain("!invalid parameters");
        return 0;
    }
    if (R < 0) {
        complain("!R less than |z_now|");
        return 0;
    }
    double theta = 0;
    for (int k = 0; k < n - 1; ++k) {
        double x = p[k].x, y = p[k].y, z = p[k].z;
        // r1 is the ball's radius at height z. The root needs |z| <= R, which the check at the end
        // of the previous round ensures.
        double r1 = sqrt(R * R - z * z), r_now = sqrt(x * x + y * y), r_next;
        double u = rand_uniform();
        // The next radius is drawn from a window of width 2h: centred on r_now in the open, but
        // starting at the core r or ending at the ball's surface r1 when either is within h. With
        // r = 1 and h = 0.1, r_now = 1.5 draws from 1.4 to 1.6.
        if (r_now < r + h)
            r_next = r + 2 * u * h;
        else if (r_now > r1 - h)
            r_next = r1 - 2 * u * h;
        else
            r_next = r_now - h + 2 * u * h;
        if (r_now > R) {
            complain("!R less than r_now");
            return 0;
        }
        // The height limit is the lower of two: where the ball's radius has shrunk to r + 1, and
        // the ball's height at r_now. For R = 10, r = 1 and r_now = 1.5 these are 9.80 and 9.89,
        // so 9.80 holds.
        double t_now = std::min(sqrt(R * R - (r + 1) * (r + 1)), sqrt(R * R - r_now * r_now)), z_next;
        // A fresh draw keeps the height independent of the radius; its window is pushed off the
        // limits ±t_now in the same way.
        u = rand_uniform();
        if (z < h - t_now)
            z_next = 2 * u * h - t_now;
        else if (z > t_now - h)
            z_next = t_now - 2 * u * h;
        else
            z_next = z - h + 2 * u * h;
        if (2 * r_now * r_next == 0) {
            complain("!divide by zero detected!");
            return 0;
        }
        // The law of cosines solved for the angle that makes the step exactly 1 long. With both
        // radii 1.5 and no change of height, q = 3.5 / 4.5 = 0.778, a turn of about 39 degrees.
        double numerator = (z_next - z) * (z_next - z) + r_now * r_now + r_next * r_next - 1;
        double q = numerator / (2 * r_now * r_next);
        // q > 1 means the changes of radius and height alone exceed a unit step; q < -1 means the
        // radii are too small for a step that long.
        if (q > 1 || q < -1) {
            if (sv::verbose >= 2)
                fprintf(stderr,
                        "k=%d\n(%f, %f, %f) r1 %f r_now %f r+h %f r1-h %f r_next %f roots %f %f t_now %f z %f "
                        "(%f, %f)\nerror in the quotient\nz_next %f numerator %f denominator %f quotient %f\n",
                        k, x, y, z, r1, r_now, r + h, r1 - h, r_next, sqrt(R * R - (r + 1) * (r + 1)),
                        sqrt(R * R - r_now * r_now), t_now, z, h - t_now, t_now - h, z_next, numerator,
                        2 * r_now * r_next, q);
            complain("!illegal value for acos()!");
            return 0;
        }
        // acos is never negative, so the thread keeps winding in one sense.
        theta += acos(q);
        p[k + 1] = Vector{r_next * cos(theta), r_next * sin(theta), z_next};
        // The last point is exempt, because no further step takes a root from its height.
        if (k + 1 < n - 1 && fabs(z_next) > R) {
            complain("!R less than |z_now|");
            return 0;
        }
    }
    return 1;
}

int spool_action(CommandArgs &a)
{
    // `spool closed` builds nothing: it reports the setting, after changing it if a value follows.
    // An integer other than 0 means closed.
    if (a.nargs >= 1 && match_prefix(a.words[1], "closed")) {
        if (a.nargs >= 2) {
            int closed;
            if (match_prefix(a.words[2], "toggle"))
                closed = !spool_closed;
            else if (!arg_int(a, 1, -INT_MAX, INT_MAX, &closed))
                return 1;
            spool_closed = closed;
        }
        print_message("generating ");
        print_message(spool_closed ? "closed" : "open");
        print_message(" spools\n");
        return 1;
    }
    int n = sv::N_torus;
    double R = 10.0, r = 1.0, h = 0.1;
    if ((a.nargs >= 1 && !arg_int(a, 0, -INT_MAX, INT_MAX, &n)) || (a.nargs >= 2 && !arg_real(a, 1, &R)) ||
        (a.nargs >= 3 && !arg_real(a, 2, &r)) || (a.nargs >= 4 && !arg_real(a, 3, &h)))
        return 1;
    if (n < 4) {
        complain_d("!absurd number (%d) of vertices requested", n);
        return 1;
    }
    // The room check is made apart from the deletion so that the winding can come between them.
    if (!check_room_for_construction(n, 1, sv::new_))
        return 1;
    // The spool is wound first: a failed wind leaves the link as it was.
    std::vector<Vector> wound(n);
    if (!wind_spool(n, wound.data(), R, r, h)) {
        complain("!construction failed for some reason");
        return 1;
    }
    save_undo_point();
    if (sv::new_)
        delete_all_components();
    char name[160];
    snprintf(name, sizeof name, "N = %d, R = %f, r = %f, h = %f", n, R, r, h);
    if (sv::verbose) {
        print_message(name);
        print_message("\n");
    }
    // bead_count is read after any deletion, so the thread lands at the start of an emptied link
    // or behind the beads that were kept.
    std::copy(wound.begin(), wound.end(), bead_positions + bead_count);
    // Closing only joins the last bead to the first. The winding does not steer back to its start,
    // so that edge need not have unit length.
    append_component(n, spool_closed ? 1 : 0);
    set_link_name(name);
    return 1;
}
