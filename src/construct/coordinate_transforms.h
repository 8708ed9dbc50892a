// Coordinate transforms (`trform`): every bead of the link remapped in
// place: radial stretching about the z axis, toroidal coordinates, the
// Legendrian lift of a front, a face of an icosahedron, stretching the
// angle about z, and the conformal map of a square onto a disc.
//
// Angles are in radians; θ = atan2(y, x) about the z axis.
#pragma once

#include "common/common.h"

struct Complex {
    double re, im;
};

Complex complex_sum(Complex a, Complex b);
Complex complex_product(Complex a, Complex b);
Complex complex_reciprocal(Complex a);
// √|z| (cos θ/2, sin θ/2), θ = atan2(im, re).
Complex complex_sqrt(Complex a);
// The first five terms of the Laurent series of the Weierstrass function
// in z: 1/w + c1 w + c2 w² + c3 w³ + c4 w⁴ with w = z².
Complex weierstrass_series(Complex z);
// The square [-1, 1]² onto the unit disc (conformally; z and -z meet).
void square_to_disc(double x, double y, double *X, double *Y);

constexpr double TRFORM_DEFAULT_CONFORMAL_SCALE = 20.0;
constexpr double TRFORM_DEFAULT_ICOSAHEDRON_SCALE = 5.0;
constexpr int TRFORM_ICOSAHEDRON_FACES = 20;

void trform_radcyl(double a, double b, double c);
void trform_toroidal(double scale);
void trform_legendre(double scale);
void trform_icosahedron(int face, double scale);
void trform_thetastretch(double s);
void trform_conformal(double scale);

int trform_action(CommandArgs &args);
