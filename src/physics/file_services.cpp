#include "physics/file_services.h"

#include "model/link.h"

[[gnu::weak]] uint8_t data_recording = 0;

[[gnu::weak]] void record_data_string(char, const char *) {}
[[gnu::weak]] void record_data_real(char, double) {}

[[gnu::weak]] void get_component_bounding_box(Vector *max_corner, Vector *min_corner, int component)
{
    const Component &c = component_table[component];
    *max_corner = *min_corner = bead_positions[c.first];
    for (int i = c.first + 1; i <= c.last; ++i) {
        max_vector(max_corner, max_corner, &bead_positions[i]);
        min_vector(min_corner, min_corner, &bead_positions[i]);
    }
}

[[gnu::weak]] void get_extent_and_centroid(Vector *max_corner, Vector *min_corner, Vector *centroid, double *largest)
{
    if (bead_count < 1) {
        zero_vector(max_corner);
        zero_vector(min_corner);
        zero_vector(centroid);
        return;
    }
    Vector sum = {0, 0, 0};
    *max_corner = *min_corner = bead_positions[0];
    for (int i = 0; i < bead_count; ++i) {
        max_vector(max_corner, max_corner, &bead_positions[i]);
        min_vector(min_corner, min_corner, &bead_positions[i]);
        add_vector(&sum, &sum, &bead_positions[i]);
    }
    mult_vector(centroid, &sum, 1.0 / bead_count);
    if (largest) {
        double r2 = 0;
        for (int i = 0; i < bead_count; ++i) {
            double d = distance2_vector(&bead_positions[i], centroid);
            if (d > r2)
                r2 = d;
        }
        *largest = sqrt(r2);
    }
}

[[gnu::weak]] void get_component_centroid(Vector *centroid, int component)
{
    if (component < 0 || component >= component_count)
        return;
    const Component &c = component_table[component];
    Vector sum = {0, 0, 0};
    for (int i = c.first; i <= c.last; ++i)
        add_vector(&sum, &sum, &bead_positions[i]);
    mult_vector(centroid, &sum, 1.0 / (c.last - c.first + 1));
}
