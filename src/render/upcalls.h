// What the drawing, window and view code calls on the top floor: the
// Command Window's and the view window's key handlers (command/keyboard.h),
// the `fullscreen` command that the window layouts use, and the program's
// exit when a window is closed.  Start-up fills the table completely
// (command/connect.cpp) before any window opens; each slot holds the
// routine of the same name.
#pragma once

struct RenderUpcalls {
    // GLUT keyboard callbacks: the Command Window's keys, the special keys
    // of every window, and the view window's keys down and up.
    void (*keyboard_callback)(unsigned char key, int x, int y);
    void (*special_key_callback)(int key, int x, int y);
    void (*view_key_down_callback)(unsigned char key, int x, int y);
    void (*view_key_up_callback)(unsigned char key, int x, int y);
    // `fullscreen`, or `fullscreen toggle` with toggle set.
    void (*enter_fullscreen)(bool toggle);
    // Ends the program as `quit` does.
    void (*exit_program)();
};

extern RenderUpcalls render_upcalls;
