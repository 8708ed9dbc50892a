// What the drawing pass needs of relaxation and measures, until those
// modules are built: weak placeholders in drawing_hooks.cpp that the real
// definitions replace.
#pragma once

#include "model/vector.h"

// Non-zero while a relaxation runs; the graphics panic clears it.
extern int relax_running;

// One anchor point per bead, sized to `bead_count` by ensure_anchor_array.
extern Vector *anchor_positions;
void ensure_anchor_array();

// Reports the largest force; with "set" stores it in `fmax`.
void fmax_command(const char *word);

// Redraws the view when the drawing parameters changed.
void redisplay_if_changed();

// Box (maximum corner first), centroid and, when asked, the largest
// distance of a bead from the centroid; zeros without beads.
void get_extent_and_centroid(Vector *max_corner, Vector *min_corner, Vector *centroid, double *largest_distance);
