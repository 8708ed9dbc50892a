/*
 * Gives the drawing state its start values: smooth style, per-component overrides off, view
 * unrotated.
 */
#include "model/drawing_state.h"

uint32_t knot_drawing_mode = DRAW_SMOOTH;
int per_component_radius = 0;
int per_component_resolution = 0;
int max_nseg = MAX_NSEG_AT_START;
int max_ncur = MAX_NCUR_AT_START;
double view_rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
