// What the exports call in the drawing code (render/), which calls them
// directly as the emitters of its drawing modes: the plain way to draw the
// current quad that the colouring modes fall back on until they are
// built, and the windows, projections and scene pass of the image
// exports.  Start-up fills the table completely (command/connect.cpp).
#pragma once

// The view's projection as the tile kit takes it: kind 0 perspective
// (fov in degrees, aspect, near, far), 1 orthographic and 2 a frustum
// (left, right, bottom, top, near, far).
struct TileProjection {
    int kind;
    double fov, aspect;
    double left, right, bottom, top;
    double near_plane, far_plane;
};

struct ExportUpcalls {
    // The current quad (quad_points, quad_normals) as one plain GL polygon.
    void (*emit_plain_quad)();
    // Begins a plain GL polygon; the same after the per-quad deformation
    // (texture_function) of the broken and texture modes.
    void (*begin_plain_polygon)();
    void (*begin_deformed_polygon)();
    // The plain GL column's end of a quad.
    void (*end_quads)();
    // 1 while red/blue anaglyph stereo wants colour images read as grey.
    int (*anaglyph_grey_textures)();
    // Makes the window of a slot current (nothing for a closed slot).
    void (*make_window_current)(int slot);
    // The current window's size in pixels.
    void (*window_size)(int *width, int *height);
    // Window coordinates of a knot point and back (render/camera.h).
    void (*project_point)(double *out, const double *in);
    void (*unproject_point)(double *out, const double *in);
    void (*mark_projection_stale)();
    void (*redisplay_window)(int slot);
    // The view's projection for the tile kit.
    void (*tile_projection)(TileProjection *projection);
    // One tile's scene, into the current buffer, without swapping.
    void (*draw_tile_scene)();
    // Reads a script (0 when it failed).
    int (*read_script_file)(const char *name);
};

extern ExportUpcalls export_upcalls;
