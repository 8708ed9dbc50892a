// B-spline curves: a list of named B-spline space curves read from the
// free-form curve statements of OBJ files (`spline load`), drawn as an
// overlay and sampled into link components (`spline eval`).
//
// Conventions: degree p, control points P[0..K], knots u[0..q] with
// q = K + p + 1; C(t) = sum N(i, p, t) P[i] over the Cox-de Boor basis,
// whose spans are half-open [u[i], u[i+1]), so C(tMax) at the end of the
// last span is 0 and sampling stops short of tMax.  A spline is "closed"
// when its knot vector is not clamped at one of its ends.
//
// The OBJ statements read (one a line, others ignored):
//   v X Y Z                a vertex (numbered from 1)
//   cstype bspline
//   deg P                  1..5
//   curv TMIN TMAX I...    the control points as vertex numbers
//   parm u U...            the knots
//   end                    the curve is complete
// "curv" and "parm u" lines hold numbers only and may go on over lines
// ending in '\'; the reader parses them itself and never runs them.
#pragma once

#include <cstdio>

#include "common/common.h"
#include "model/vector.h"

struct BSpline {
    BSpline *next;
    BSpline *previous;
    char *name;
    double t_min, t_max;
    int degree;
    Vector *control_points;  // K + 1
    int K;
    double *knots;           // q + 1
    int q;
    Vector centre;
    unsigned char closed;
};

extern BSpline *bspline_head;
extern BSpline *bspline_tail;

constexpr int BSPLINE_MAX_DEGREE = 5;
constexpr int BSPLINE_DEFAULT_MAXSIZE = 300;
constexpr int BSPLINE_MIN_MAXSIZE = 10;
constexpr int BSPLINE_MAX_MAXSIZE = 100000;
constexpr int BSPLINE_DEFAULT_SAMPLES = 200;

// The basis function N(i, k, t) over the knots.
double bspline_basis(const double *u, int i, int k, double t);
// C(t).
Vector bspline_point(const BSpline *s, double t);
// Checks the curve and appends it to the list (name null: "spline %d");
// the new record, or null after the complaint.
BSpline *add_bspline(const char *name, int p, const Vector *control_points, int K, const double *knots, int q,
                     double t_min, double t_max);
BSpline *find_bspline(const char *name);
void free_all_bsplines();
// Reads the OBJ file (".obj" added unless there); name as `spline load`.
void load_bspline_file(const char *file, const char *name);
// Replaces the link by one component of n samples per spline.
void eval_bsplines(int n);
// The overlay of every spline: control polygon and curve (with graphics).
void draw_bsplines();

int spline_action(CommandArgs &args);
