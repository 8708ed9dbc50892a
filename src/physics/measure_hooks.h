// Services of the relaxation modules that the measures call, until those
// modules are built: the data recording file and the segment-pair force.
// A module that builds one takes its entry out of here.
#pragma once

#include <cstdint>

#include "model/vector.h"

// A data file of recorded measurements is open.
extern uint8_t data_recording;
// Store a measurement for the next record under its code letter.
void record_data_int(int code, int value);
void record_data_real(int code, double value);
void record_data_matrix(int code, const int32_t *matrix, int n);

// The force of segment c-d on segment e-f (into out_e and out_f) and,
// with want_magnitude, its magnitude.
double segment_pair_force(const Vector *c, const Vector *d, const Vector *e, const Vector *f, Vector *out_e,
                          Vector *out_f, int want_magnitude);
