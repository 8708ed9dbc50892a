// What the Celtic designer calls on the drawing and window code (render/)
// and on the panel's neighbours: render/ installs the designer's window
// callbacks, so the designer reaches back through this table.  Start-up
// fills it (command/connect.cpp); an empty slot (unit tests, no graphics)
// leaves the call out.
#pragma once

struct CelticUpcalls {
    // Redraws the window of a slot (0 the view, 1 the control panel).
    void (*redisplay_window)(int slot);
    // Posts a redraw of the current window.
    void (*post_redisplay)();
    // Makes the view window current; false without one (no graphics).
    bool (*make_view_current)();
    // The view window's size, and recording a new size in its slot (the
    // projection cache is marked for rebuilding).
    void (*view_size)(int *width, int *height);
    void (*record_view_size)(int width, int height);
    // The world point under a window point (x, y, depth).
    void (*unproject_point)(double *out, const double *in);
    // The view's trackball, for the buttons other than the left.
    void (*trackball_mouse)(int button, int state, int x, int y);
    void (*trackball_motion)(int x, int y);
    void (*set_interaction_mode)(int mode);
    void (*set_idle_function)(void (*idle)());
    // Saves (0) or restores (1) the view settings.
    void (*parsave)(int which);
    int (*check_for_dirt)();
    void (*draw_text)(const char *text, double x, double y, double z);
    // The scenery, drawn when scenery_on is set.
    void (*draw_scenery)();
    int *scenery_on;
    // Swaps the view window's buffers.
    void (*swap_buffers)();
};

extern CelticUpcalls celtic_upcalls;

inline void celtic_redisplay(int slot)
{
    if (celtic_upcalls.redisplay_window)
        celtic_upcalls.redisplay_window(slot);
}
