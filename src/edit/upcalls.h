// What editing and the rigid motions call in the subsystems above them,
// through a table that start-up fills completely (command/connect.cpp):
// the extras' movable scenery is moved along when the link is centred,
// `deform` draws its frames, and `line` reads the view.
#pragma once

#include "model/vector.h"

struct EditUpcalls {
    // Moves every scenery object marked movable by minus the vector.
    void (*scenery_translate_movable)(const Vector *by);
    // Draws the view window now (render/): each frame of `deform go`.
    void (*display_view_window)();
    // The projection cache is to be recomposed from the view state before
    // the next conversion (render/): `line window`.
    void (*mark_projection_stale)();
    // The view window's size in pixels (render/): `line cursor`.
    void (*view_window_size)(int *width, int *height);
};

extern EditUpcalls edit_upcalls;
