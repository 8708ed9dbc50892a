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
};

extern ExtrasUpcalls extras_upcalls;
