// What the text objects call in the drawing code and the top floor: the
// view window's projection, fonts, cursor and redisplay, the live readout
// buffers of the view display, and the `timer` clock.  The drawing code
// includes this folder, so the calls go through this table, which
// start-up fills completely (command/connect.cpp).
#pragma once

struct TxtUpcalls {
    // Window coordinates of a knot point and back; refreshing the cache.
    void (*project_point)(double *out, const double *in);
    void (*unproject_point)(double *out, const double *in);
    void (*update_projection_cache)();
    // The view window's size in pixels.
    void (*view_window_size)(int *width, int *height);
    // Pixel width of a text in a GLUT bitmap font, and drawing it at a
    // raster position.
    int (*text_width)(void *font, const char *text);
    void (*draw_text_in_font)(void *font, const char *text, double x, double y, double z);
    // The view window's cursor: 0 normal, 1 hidden.
    void (*set_cursor_mode)(int mode);
    void (*redisplay_window)(int slot);
    void (*redisplay_view)();
    // The view window's passive-motion callback.
    void (*set_view_passive_motion)(void (*callback)(int x, int y));
    // The readout buffers the view display refills every frame: the code
    // of the knot and the crossing information (null detaches).
    void (*set_live_code_text)(char *buffer);
    void (*set_live_xing_text)(char *buffer);
    // 1 while anaglyph stereo is shown.
    int (*anaglyph_on)();
    // elapsed_seconds() when the `timer` clock started.
    double (*timer_start)();
    // The control panel's logical extent (panel units), for the copy of
    // the panel drawn inside the view window.
    void (*panel_extent)(double *width, double *height);
    // 1 while side-by-side stereo is shown.
    int (*sstereo_on)();
};

extern TxtUpcalls txt_upcalls;
