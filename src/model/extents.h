// Bead-set extents: bounding boxes, centroids and distance ranges of the
// beads.  Every function walks the beads in index order (all beads, or
// first..last of one component), reads the link and changes nothing.
// Corner outputs come maximum first, then minimum.
#pragma once

#include "model/vector.h"

// Componentwise maximum and minimum over all beads, starting from bead 0.
void get_bounding_box(Vector *max_corner, Vector *min_corner);
// The same over the beads of one component (out of range: untouched).
void get_component_bounding_box(Vector *max_corner, Vector *min_corner, int component);
// Box, mean bead position and (when asked) the largest distance of a bead
// from that mean; all zero without beads.
void get_extent_and_centroid(Vector *max_corner, Vector *min_corner, Vector *centroid, double *largest_distance);
// Mean of the component's beads; out of range leaves the output untouched.
void get_component_centroid(Vector *centroid, int component);
// Largest distance of a bead from the origin; 0 without beads.
double get_max_bead_radius();
// Twice the largest distance of a bead from the centroid; 0 without beads.
double get_knot_diameter();
// Largest and smallest distance of a bead from the z axis; either output
// may be null.
void get_radial_range(double *largest, double *smallest);
// Largest and smallest distance from the origin over every edge: its end
// beads and its point closest to the origin; both 0 when there is no edge.
void get_distance_range(double *largest, double *smallest);
