// What the extras call in the drawing code (render/), which calls them
// directly every frame: the current normal emitter of the drawing-function
// table and the rotors' drawing.  Start-up fills the table completely (command/connect.cpp).
#pragma once

struct ExtrasUpcalls {
    // Passes the normal to the emit_normal slot of the drawing functions in
    // use.
    void (*emit_normal)(const double *n);
    // Draws the shown rotors (inside the view transform).
    void (*draw_rotors)();
    // The view window's width in pixels, and a redraw of it (the plot).
    int (*view_window_width)();
    void (*redisplay_view)();
};

extern ExtrasUpcalls extras_upcalls;
