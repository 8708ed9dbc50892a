// The view state that measures and motions read, until the view, the
// camera and the knot drawing are built: without windows a point projects
// to itself and the drawing mode is smooth tubes.
#include "render/render.h"

int projection_cache_state = 1;
int knot_drawing_mode = 1;

void update_projection_cache()
{
    projection_cache_state = 0;
}

void project_point(Vector *out, const Vector *in)
{
    *out = *in;
}
