// The view state that measures and motions read, until the view, the
// camera and the knot drawing are built: without windows a point projects
// to itself and the drawing mode is smooth tubes.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "render/render.h"

[[gnu::weak]] uint32_t knot_drawing_mode = 1;
