// What the exports call in the drawing code (render/), which calls them
// directly as the emitters of its drawing modes: the plain way to draw the
// current quad that the colouring modes fall back on until they are
// built.  Start-up fills the table completely (command/connect.cpp).
#pragma once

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
};

extern ExportUpcalls export_upcalls;
