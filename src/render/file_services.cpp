#include "render/file_services.h"

[[gnu::weak]] int knot_drawing_mode = 1;
[[gnu::weak]] double view_rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Without a view a point projects to itself.
[[gnu::weak]] void project_point(Vector *out, const Vector *in)
{
    *out = *in;
}
