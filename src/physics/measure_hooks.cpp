// Placeholders for the data recording file and the segment-pair force:
// nothing is recorded and no segment exerts a force.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "physics/measure_hooks.h"

[[gnu::weak]] uint8_t data_recording = 0;

[[gnu::weak]] void record_data_int(int code, int value)
{
    (void)code, (void)value;
}

[[gnu::weak]] void record_data_real(int code, double value)
{
    (void)code, (void)value;
}

[[gnu::weak]] void record_data_matrix(int code, const int32_t *matrix, int n)
{
    (void)code, (void)matrix, (void)n;
}

[[gnu::weak]] double segment_pair_force(const Vector *c, const Vector *d, const Vector *e, const Vector *f, Vector *out_e,
                          Vector *out_f, int want_magnitude)
{
    (void)c, (void)d, (void)e, (void)f, (void)want_magnitude;
    zero_vector(out_e);
    zero_vector(out_f);
    return 0.0;
}
