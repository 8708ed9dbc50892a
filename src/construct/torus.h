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

// `unknot [N [R [...]]]`: n = int of word 1, word3 = word 3, grid_size
// and grid_index = ints of words 4 and 5, word6 = word 6, values = reals
// of words 2 to 8.
void unknot_command(int n, const char *word3, int grid_size, int grid_index, const char *word6, int nargs,
                    const double *values);
// One closed circle of n beads centre + radius (cos t e1 + sin t e2).
void make_unknot(int n, Vector e1, Vector e2, Vector centre, double radius);
// `hopf [THETA PHI | X Y Z]`
void hopf_command(int nargs, double a, double b, double c);
// `torus [P [Q [NBEADS [R [d [PHI [ROT]]]]]]]`, `torus number INDEX ...`,
// `torus function N`.
void torus_command(const char *word1, int P, int Q, int nbeads, int nargs, double R, double d, double phi,
                   double rot);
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
