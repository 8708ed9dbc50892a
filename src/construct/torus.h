// Circles, Hopf fibres and torus knots: the simplest parametrised closed
// curves, built as new components of the link.
//
// Conventions
//   - Angles given to `hopf` and the torus phases are in degrees; the
//     periodic functions take radians.
//   - A torus knot T(p, q) winds p times about the z axis (longitude) and
//     q times about the core circle of radius R (meridian, tube radius
//     d); a negative p or q mirrors it in z.  For g = gcd(p, q) > 1 the
//     g components are turned copies of T(p/g, q/g).
//   - Every construction asks check_room_for_construction first, deletes
//     the link when `new` is on, writes its beads after the last bead and
//     appends its components as append_component does.
#pragma once

#include "common/common.h"
#include "model/vector.h"

using PeriodicFunction = double (*)(double);
// The meridian cosine and sine of every torus knot (cos and sin at
// start).
extern PeriodicFunction torus_cos_function;
extern PeriodicFunction torus_sin_function;
constexpr int TORUS_FUNCTION_PAIRS = 4;

// Triangle waves of period 2 pi and amplitude 1, in phase with cos and
// sin; square waves +1 where the triangle is positive, else -1; the
// chirped triangles run their phase as x squared.
double triangle_cos(double x);
double triangle_sin(double x);
double square_cos(double x);
double square_sin(double x);
double chirp_triangle_cos(double x);
double chirp_triangle_sin(double x);

// Selects pair n (0 cos/sin, 1 triangle, 2 square, 3 chirped triangle).
void set_torus_functions(int n);

// One closed circle of n beads centre + radius (cos t e1 + sin t e2).
void make_unknot(int n, Vector e1, Vector e2, Vector centre, double radius);
// The circle of `unknot`: |n| beads (the settings' N-torus below 3),
// clockwise for a negative n, of the radius (R-torus for 0) about the
// centre, in the xy plane or, given an axis, in the plane normal to it
// (counter-clockwise seen from its tip).
void make_circle(int n, double radius, Vector centre, const Vector *axis);

// The fibre of the Hopf fibration over the point of the sphere with polar
// angle theta (from the +z pole) and azimuth phi, in degrees, projected
// into space: one closed component of N-torus beads.
void make_hopf_fibre(double theta, double phi);
// The fibre over the direction of the point (the +z pole for the origin).
void make_hopf_fibre_over_point(Vector point);
// Replaces every bead of the link by the fibre over its direction.
void make_hopf_fibres_over_beads();

// A torus knot or link T(p, q) as `torus` builds it.
struct TorusKnotOptions {
    int p, q;            // exactly one negative mirrors it in z
    int beads;           // in all, without the automatic count
    int automatic;       // 0 off; 1 the automatic count; 2 or more at least N-torus
    double R, d;         // core and tube radius
    double phi, rot;     // meridian and longitude phase, degrees
    bool size_in_message;   // the message also gives bead count, R and d
};
// p, q and beads as `torus P Q NBEADS` takes them: the automatic count for
// beads <= 0, radii and phases from the settings.
TorusKnotOptions torus_knot_options(int p, int q, int beads);
void make_torus_knot(const TorusKnotOptions &options);
// Largest index of the enumeration that is looked up.
constexpr int TORUS_INDEX_MAX = 100000;
// Pair number index of the enumeration of torus knots by crossing
// number (index 1 is (1, 1)); 0 for an index below 1 or above
// TORUS_INDEX_MAX.
void torus_pair_by_index(int index, int *p, int *q);
// Builds torus pair number n in place of the link with the automatic bead
// count; returns p and q through the pointers that are not null.
void make_torus_knot_by_index(int n, int *p, int *q);

int unknot_action(CommandArgs &args);
int hopf_action(CommandArgs &args);
int torus_action(CommandArgs &args);
