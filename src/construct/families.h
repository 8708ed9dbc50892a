// Random knots, Lorenz curves, and the chain, hedgehog, helix, arc and
// spool constructions: further families of the knot constructions, each
// writing its beads after the last bead and appending its components as
// append_component does (room check first, the link deleted when `new` is
// on).
//
// Conventions
//   - Angles given in degrees (chain's start angle, arc's latitude and
//     longitude); the curves take radians.
//   - The Lorenz curve is a forward Euler integration of
//       x' = sigma (y - x),  y' = (r - z) x - y,  z' = x y - b z
//     with `skip` steps of `dt` between beads; every curve continues from
//     the point where the last one ended.
#pragma once

#include "common/common.h"
#include "model/vector.h"

// ---------------------------------------------------------------------------
// Random knots and Lorenz curves (random_knots.cpp)
// ---------------------------------------------------------------------------

struct LorenzParameters {
    double sigma = 10.0, b = 2.666666666, r = 28.0;
};
extern LorenzParameters lorenz_par;
extern Vector lorenz_initial;
extern int lorenz_skip;
extern double lorenz_dt;
extern Vector lorenz_offset;

// The kinds of `random`.
void random_tangle();
void random_braid(int strings, int generators, int count);
void random_gaussian_walk(int beads, int attempts, int count, double mean, double sigma);
// One more bead at the end of component 0, a Gaussian step from the last;
// 1 placed, 0 after the complaint.
int add_gaussian_bead(int attempts, double mean, double sigma);
void random_uniform_knot(char kind, int beads, const double *reals, int count);
void random_chain(int beads, const double *reals, int count);
// Writes n beads from bead_count on (no component is appended); p is the
// current point, left at the point after the last bead.
void lorenz_curve(int n, int skip, Vector *p, const LorenzParameters &par, double dt);
void lorenz_orbit_search(int trials, int n, int skip, Vector *p, double tolerance, const LorenzParameters &par,
                         double dt);
// `nlorenz buffer N` and `setback K`.
void lorenz_set_buffer(int n);
void lorenz_setback(int k);
void print_lorenz_state();

int random_action(CommandArgs &args);
int nlorenz_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Chains, hedgehogs, helices, arcs and spools (families.cpp)
// ---------------------------------------------------------------------------

// Whether `spool` makes closed (non-zero) or open components.
extern int spool_closed;
// The pending arc: its four control points, how many ends were placed,
// and the angles of the next end.
struct ArcState {
    Vector p[4];
    int ends_set = 0;
    double longitude = 0, latitude = 0;
    bool initialised = false;
};
extern ArcState arc_state;

void chain_command(int ncomp, int nbeads, int nargs, double halftwists, double angle);
// One closed ring of n beads about the axis through the centre; the caller
// has made room.
void construct_ring(const Vector *centre, const Vector *axis, int n, double radius);
void hedgehog_command(int n, int nargs, double r);
// The 2k vertices of a hedgehog polygon: k random unit directions as pairs
// of opposite edges of length r, in random order, from the origin.
void make_hedgehog_points(Vector *out, int k, double r);
// n + 1 points of the cubic Bezier curve with the four control points.
void bezier_points(Vector *out, int n, const Vector *p0, const Vector *p1, const Vector *p2, const Vector *p3);
// Builds the pending arc with n beads: 1 built, 0 refused.
int build_arc(int n);
void reset_arc_state();
// The n beads of a spool: 1 success, 0 after the complaint.
int wind_spool(int n, Vector *p, double R, double r, double h);

int chain_action(CommandArgs &args);
int hedgehog_action(CommandArgs &args);
int helix_action(CommandArgs &args);
int arc_action(CommandArgs &args);
int spool_action(CommandArgs &args);
