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
    // The shared-memory child: the program's exit routine (the parent
    // asked it to quit), and one frame of the view's current display
    // callback (the standard-input loop of `shm ppppopen`).
    void (*exit_program)();
    void (*draw_view_frame)();
};

extern ExtrasUpcalls extras_upcalls;
