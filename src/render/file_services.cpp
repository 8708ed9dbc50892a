#include "render/file_services.h"

[[gnu::weak]] int knot_drawing_mode = 1;
[[gnu::weak]] double view_rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

[[gnu::weak]] void project_point(double *out, const double *)
{
    out[0] = out[1] = out[2] = 0.0;
}
