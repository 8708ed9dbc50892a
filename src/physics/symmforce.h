// The segment-pair force (`symmforce`): every edge acts on every other
// edge with a force in closed form from the two segments' midpoints,
// lengths and directions.  A radial push drives the midpoints apart; a
// turning push turns the acted-on segment toward being perpendicular to
// the line joining the midpoints.  Every bead starts an edge along its
// ring link (the last bead of an open component too); adjacent edges are
// not excluded.
#pragma once

#include "model/vector.h"

// Below these the acting segment lies along the joining line (no force),
// or the acted-on segment is taken as parallel or perpendicular to it.
constexpr double SYMM_ALIGNED = 0.0001;
constexpr double SYMM_TINY = 0.00001;
// The scale of both results.
constexpr double SYMM_SCALE = 0.01;
// Pairs whose midpoints are closer than this (squared) exert nothing.
constexpr double SYMM_MIN_SEPARATION2 = 1e-20;

// The last pair's results, as the term adds them.
extern Vector symm_force_e, symm_force_f;

void apply_segment_force();
// c-d acts on e-f; out_e and out_f receive the forces on e and f.  Returns
// the pair magnitude when want_magnitude is nonzero, else 0.
double segment_pair_force(const Vector *c, const Vector *d, const Vector *e, const Vector *f, Vector *out_e,
                          Vector *out_f, int want_magnitude);
