// The 4 by 4 matrices of OpenGL's fixed pipeline, computed on the CPU so
// that the view code keeps exact copies of what it loads into GL (and so
// that the conversions work without a GL context).
//
// Matrices are Mat4: 16 doubles in column order, m[4 c + r].  Products
// follow GL (mat4_multiply, model/vector.h): b acts first in a . b, as
// when glMultMatrix (b) follows glLoadMatrix (a).  Angles are in degrees.
#pragma once

#include "model/vector.h"

void gl_mat_identity(Mat4 m);
void gl_mat_copy(Mat4 dst, const Mat4 src);
// m = m . R(angle about the axis), as glRotated.
void gl_mat_rotate(Mat4 m, double angle, double x, double y, double z);
void gl_mat_translate(Mat4 m, double x, double y, double z);
void gl_mat_scale(Mat4 m, double x, double y, double z);
// The matrices of gluLookAt, gluPerspective and glOrtho.
void gl_mat_lookat(Mat4 m, const Vector *eye, const Vector *centre, const Vector *up);
void gl_mat_perspective(Mat4 m, double fovy, double aspect, double near_plane, double far_plane);
void gl_mat_ortho(Mat4 m, double left, double right, double bottom, double top, double near_plane,
                  double far_plane);
// The matrix of glFrustum: the identity when a pair of bounds coincides.
void gl_mat_frustum(Mat4 m, double left, double right, double bottom, double top, double near_plane,
                    double far_plane);
// Returns 0 (leaving dst alone) when m is singular.
int gl_mat_invert(Mat4 dst, const Mat4 m);
// gluProject and gluUnProject; 0 when the point cannot be converted.
int gl_project(double *out, const double *in, const Mat4 modelview, const Mat4 projection, const int *viewport);
int gl_unproject(double *out, const double *in, const Mat4 modelview, const Mat4 projection,
                 const int *viewport);
