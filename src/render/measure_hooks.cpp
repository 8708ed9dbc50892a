// The view state that measures and motions read, until the view, the
// camera are built: without windows a point projects to itself.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "render/render.h"

[[gnu::weak]] int projection_cache_state = 1;

[[gnu::weak]] void update_projection_cache()
{
    projection_cache_state = 0;
}

[[gnu::weak]] void project_point(Vector *out, const Vector *in)
{
    *out = *in;
}
