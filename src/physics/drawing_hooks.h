// What the drawing pass needs of relaxation and measures, until those
// modules are built: weak placeholders in drawing_hooks.cpp that the real
// definitions replace.
#pragma once

#include "model/vector.h"
#include "physics/extents.h"
#include "physics/measures.h"

// One anchor point per bead, sized to `bead_count` by ensure_anchor_array.
extern Vector *anchor_positions;
void ensure_anchor_array();

// Reports the largest force; with "set" stores it in `fmax`.
void fmax_command(const char *word);

// Redraws the view when the drawing parameters changed.
void redisplay_if_changed();
