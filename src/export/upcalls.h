// What the exports call in the drawing code (render/), which calls them
// directly as the emitters of its drawing modes: the plain GL column, the
// quad in hand, the mode selector, the drawing pass and the few drawing
// helpers of the colouring modes, and the windows, projections and scene
// pass of the image exports.  Start-up fills the table completely
// (command/connect.cpp).
#pragma once

#include "model/vector.h"

// The view's projection as the tile kit takes it: kind 0 perspective
// (fov in degrees, aspect, near, far), 1 orthographic and 2 a frustum
// (left, right, bottom, top, near, far).
struct TileProjection {
    int kind;
    double fov, aspect;
    double left, right, bottom, top;
    double near_plane, far_plane;
};

using ExportPlainSlot = void (*)();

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
    // 1 while the view is drawn as a red/blue anaglyph (once per eye).
    int (*anaglyph_on)();

    // The quad the tube pass is emitting: four corners and their normals.
    Vector *(*quad_points)();
    Vector *(*quad_normals)();
    // Runs the pre-quad hook of the broken and texture modes
    // (texture_function), which may move the corners.
    void (*run_texture_function)();

    // Mode selection (render/drawing_functions.h).
    void (*set_drawing_function)(const char *name);
    // 0 keeps the current mode's name, 1 selects the kept name again.
    void (*save_restore_drawing_function)(int which);
    const char *(*drawing_mode_name)();
    int (*broken_surface_mode)();

    // The passes: the view window's display routine and the knot drawing.
    void (*display_view_window)();
    // The view window drawn as its display callback draws it (an
    // interaction mode's own picture, the equation box's quadrants).
    void (*display_view_as_shown)();
    void (*draw_knot)();
    // Clamps `nsegments` and `ncurve` to the tube tables' limits, as the
    // pass will, so that an export counts what the pass draws.
    void (*update_tube_tables)();
    // The range of components the smooth tubes are drawn for.
    void (*set_drawn_components)(int from, int to);
    // What the pass is drawing.
    int (*drawn_component)();
    int (*drawn_bead)();
    double (*tube_radius)();
    double (*tube_hue_range)();
    // The texture mode's begin of a quad: the texture coordinates of the
    // quad's four corners from par-Npoly, then a plain GL polygon.
    void (*texture_begin_quad)();

    // Slots of the table: end_quads and the two point emitters as the plain
    // GL column (drawn true) or as nothing; the capture writer installed in
    // end_quads with begin_quads and the emitters no-ops, and the four
    // slots put back (writer null).
    void (*set_quad_slots_drawn)(bool drawn);
    void (*install_quad_writer)(ExportPlainSlot writer);

    // Single cylinders through the table.
    void (*draw_cylinder)(const Vector *a, const Vector *b, double r);
    void (*draw_mitred_cylinder)(const Vector *prev, const Vector *a, const Vector *b, const Vector *next,
                                 double r);
    void (*draw_vector_arrow)(const Vector *base, const Vector *v, double scale, double rs, double rh, double lh,
                              double oh);

    // Colours: colour_function, the "knot" material's diffuse (hsv) or
    // emission (rgb), and the material slot of the level-map previews.
    int (*colour_function)(double *r, double *g, double *b, double hue, double saturation, double value);
    void (*set_knot_material_hsv)(double h, double s, double v);
    void (*set_knot_material_emission)(double r, double g, double b);
    void (*use_brush_material)();

    // The program's version and build for the files' generator lines.
    double program_version;
    int program_build;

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
