// What editing and the rigid motions call in the subsystems above them,
// through a table that start-up fills completely (command/connect.cpp):
// the extras' movable scenery is moved along when the link is centred,
// and `deform` draws its frames.
#pragma once

#include <cstdint>

#include "model/vector.h"

struct EditUpcalls {
    // Moves every scenery object marked movable by minus the vector.
    void (*scenery_translate_movable)(const Vector *by);
    // Draws the view window now (render/): each frame of `deform go`.
    void (*display_view_window)();

    // Sketch mode, the select modes and the overlay.
    // The collision test of a new edge (physics/collision.h).
    int (*is_move_self_avoiding)(const Vector *q, int b, int n, int c);
    int *interaction_mode;             // render/modes.h
    int *projection_cache_state;       // render/camera.h: 1 recomposes
    void (*redisplay_window)(int slot);
    void (*parsave_command)(int which);
    int *special_mode;                 // extras/: the display specials
    // The width of one eye's viewport while side-by-side stereo is on,
    // else 0.
    int (*side_by_side_width)();
    void (*panel_refresh)();
    bool (*txt_handle_click)(int button, int state, int x, int y);
    void (*txt_subwindow_motion)(int x, int y);
    void (*txt_set_hover_text)(const char *text, int x, int y);
    // The view trackball's mouse and motion callbacks (render/trackball.h).
    void (*trackball_mouse)(int button, int state, int x, int y);
    void (*trackball_motion)(int x, int y);
    // Makes the view window current: false when it does not exist.
    bool (*view_window_current)();
    // Installs the view window's passive-motion callback (null removes it).
    void (*set_view_passive_motion)(void (*callback)(int x, int y));
    // The overlay's drawing (render/): GL is up, the view window's size,
    // the width of a text in the current bitmap font, a window point back
    // in knot space, a text at a raster position, a wire cylinder, the
    // smooth tube around one bead.
    bool (*gl_ready)();
    void (*view_size)(int *width, int *height);
    int (*text_width)(const char *text);
    void (*unproject_point)(double *out, const double *in);
    void (*draw_label_text)(int set_pos, int ignored, const char *text, double x, double y, double z);
    void (*draw_wire_cylinder)(const Vector *a, const Vector *b, double radius);
    void (*draw_smooth_tube_bead)(const Vector *bead, const Vector *previous, const Vector *next);
    // The sphere special's centre and radius (extras/).
    const Vector *sphere_centre;
    const double *sphere_radius;
};

extern EditUpcalls edit_upcalls;
