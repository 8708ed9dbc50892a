// Fitting to size and alignment: `fitto` scales the link so that a measure
// takes a value, or to the size at which the current relaxation settings
// move it least (the natural size); `align` turns the link (or only the
// view) so that principal axes, three beads, an edge, a crossing or a
// bead take a standard place.
//
// Conventions
//   - Axes are numbered 0 x, 1 y, 2 z.
//   - Scaling is about the origin; fit_to_size centres the link on its
//     bounding box first.
#pragma once

#include "common/common.h"

// The half-extent `fitto` and the loaders fit to without a size.
constexpr double FIT_DEFAULT_SIZE = 1.5;
// The natural-size search: default scale range and step count, and the
// most steps allowed.
constexpr double NATSIZE_DEFAULT_LO = 0.5;
constexpr double NATSIZE_DEFAULT_HI = 2.0;
constexpr int NATSIZE_DEFAULT_STEPS = 10;
constexpr int NATSIZE_MAX_STEPS = 108;

// Centres the link on its box and scales it so that the largest
// half-extent along the axes a0, a1, a2 becomes size: every coordinate
// (proportional), or only coordinate a0.
void fit_to_size(int proportional, int a0, int a1, int a2, double size);
// fit_to_size over x, y, z, proportional; size 1.5 when not given.
void fit_to_radius(int size_given, double size);

// The measures `fitto` scales about the origin.
enum FitMeasure { FIT_MINDIST, FIT_LENGTH, FIT_AVLENGTH, FIT_THICKNESS };
// Scales so that the measure becomes size (mindist: 1.02 `close` for 0).
void fit_to_measure(FitMeasure measure, double size);
// Total length over the number of edges.
double edge_length_mean(int edges);
// Tries the scales lo..hi (log-spaced, steps of them; values = how many of
// lo, hi, steps were given) and keeps the one whose relaxation step moves
// the beads least; "snatsize" also scales `cyl-rad` and the display.
void find_natural_size(const char *option, int steps, int values, double lo, double hi);

// The triangle of beads i, j, k into the xy plane, bead i on +x.
void align_triangle(int i, int j, int k);
// The largest principal moment's axis onto z, the middle one onto x
// (about the origin); option "ratio" prints the moment ratio, "view"
// turns the view instead of the beads.
void align_principal_axes(const char *option);
// Edge `bead` along +z, then (count >= 2) along (x, y, z); keep_bead puts
// the bead back where it was.
void align_cylinder(int bead, int keep_bead, int count, double x, double y, double z);

int fitto_action(CommandArgs &args);
int align_action(CommandArgs &args);
