// Principal axes: the eigenvectors of the moment-of-inertia tensor of a
// range of beads (every bead of unit mass) about a centre, by the cyclic
// Jacobi method.
//
// Conventions
//   - The small matrices and vectors here are indexed from 1, as the
//     Jacobi method is written: a vector for lo..hi is one block whose
//     first element is index lo; a matrix for rows rlo..rhi is an array of
//     row pointers (indexed rlo..rhi) into one block of rows.
//   - Eigenvectors are the columns of the eigenvector matrix.
#pragma once

#include "model/vector.h"

// Sweeps the Jacobi method makes before it gives up.
constexpr int JACOBI_MAX_SWEEPS = 50;

// The axes of the largest and of the second largest moment of beads
// first..last about the centre; returns the largest moment over the
// smallest.  On a failed decomposition "!align failed for some reason",
// the outputs untouched and 1.0.  first > last gives a zero tensor.
double get_principal_axes(Vector *first_axis, Vector *second_axis, int first, int last, const Vector *centre);
// The same over every bead about the origin.
double get_knot_principal_axes(Vector *first_axis, Vector *second_axis);

// Eigenvalues d[1..n] and eigenvectors (columns of v[1..n][1..n]) of the
// symmetric a[1..n][1..n], whose upper triangle it destroys; the number of
// rotations goes to rotations.  False when 50 sweeps do not converge.
bool jacobi_eigen(double **a, int n, double *d, double **v, int *rotations);

// 1-based storage; allocation failures complain "zoik1" (vector), "zoik3"
// (row pointers) or "zoik4" (matrix data) and return null.
double *alloc_vector_1based(int lo, int hi);
double **alloc_matrix_1based(int rlo, int rhi, int clo, int chi);
void free_vector_1based(double *v, int lo, int hi);
void free_matrix_1based(double **m, int rlo, int rhi, int clo, int chi);
