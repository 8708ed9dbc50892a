// Services of relaxation and measures that the link files and the link
// information use: bead-set extents and the data recording file.  Until
// their modules are built the extents are computed here and recording is
// off (weak definitions); a module that builds one takes its entry out of
// here.
#pragma once

#include <cstdint>

#include "model/vector.h"

// Over the beads of the component, first to last; the maxima go first.
void get_component_bounding_box(Vector *max_corner, Vector *min_corner, int component);
// Over all beads: the box, its mean and (when asked) the largest distance
// of a bead from the mean; zeros without beads.
void get_extent_and_centroid(Vector *max_corner, Vector *min_corner, Vector *centroid, double *largest);
// The mean of the component's beads; untouched for a component beyond the last.
void get_component_centroid(Vector *centroid, int component);

// Set while a data file of recorded measurements is open.
extern uint8_t data_recording;
void record_data_string(char code, const char *text);
void record_data_real(char code, double value);
