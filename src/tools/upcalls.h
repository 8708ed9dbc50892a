// What the tools call of the drawing code (render/) and the control panel
// (panel/), which include tools/ and so cannot be included from here.
// Start-up fills the table (command/connect.cpp); while a slot is null the
// call does nothing (and the tests run the tools without it).
#pragma once

#include <cstdint>

#include "model/vector.h"

struct ToolsUpcalls {
    // The drawing-function table in use, one slot each.
    void (*emit_normal)(const double *n) = nullptr;
    void (*emit_vertex)(const double *p) = nullptr;
    void (*begin_polygon)() = nullptr;
    void (*end_polygon)() = nullptr;
    void (*begin_line_strip)() = nullptr;
    void (*end_line_strip)() = nullptr;
    void (*begin_line_loop)() = nullptr;
    void (*end_line_loop)() = nullptr;
    // Primitives: cylinders through the table, spheres and colours by GL.
    void (*draw_cylinder)(const Vector *a, const Vector *b, double radius) = nullptr;
    void (*draw_sphere)(const Vector *centre, double radius) = nullptr;
    void (*set_packed_colour)(int packed) = nullptr;
    void (*draw_vector_arrow)(const Vector *base, const Vector *v, double scale, double rs, double rh, double lh,
                              double oh) = nullptr;
    void (*tube_path_restart)(int flag) = nullptr;
    void (*draw_smooth_tube_bead)(const Vector *bead, const Vector *previous, const Vector *next) = nullptr;
    // A label at the point in the numbered bitmap font (txt fonts).
    void (*draw_label_in_font)(int font, const char *text, double x, double y, double z) = nullptr;
    // Material slots and their selection.
    void (*use_material)(int slot) = nullptr;
    int material_bead = 0, material_fourd = 0, material_cylinder = 0;
    // Hue (degrees), saturation and value to the packed colour 0xFFbbggrr.
    int (*colour_function)(double *r, double *g, double *b, double hue, double saturation, double value) = nullptr;
    void (*backface)(int on) = nullptr;
    // The view window: a redraw posted, or drawn now.
    void (*redisplay_view)() = nullptr;
    void (*display_view_window)() = nullptr;
    // The idle command line of `idlefunc`, and the interaction mode's own
    // idle function installed again.
    void (*idlefunc_set)(const char *line) = nullptr;
    void (*idlefunc_clear)() = nullptr;
    void (*restore_idle_function)() = nullptr;
    // The quad in hand of the drawing pass and its component.
    Vector *quad_points = nullptr;
    Vector *quad_normals = nullptr;
    int *drawn_component = nullptr;
    // Set while a spun surface loaded from a file is to be drawn without a link.
    int *spun_surface_loaded = nullptr;
    // Moves the control panel's knobs to their variables and redraws it.
    void (*panel_refresh)() = nullptr;
};

extern ToolsUpcalls tools_upcalls;

// The calls as the tools make them: nothing while a slot is null.
#define TOOLS_UPCALL(slot, ...)                                                                                      \
    do {                                                                                                             \
        if (tools_upcalls.slot)                                                                                      \
            tools_upcalls.slot(__VA_ARGS__);                                                                         \
    } while (0)

// The packed colour (alpha 0xff) of hue, saturation and value; opaque black
// without the colour function.
inline uint32_t tools_colour(double hue, double saturation, double value)
{
    if (!tools_upcalls.colour_function)
        return 0xff000000u;
    return (uint32_t)tools_upcalls.colour_function(nullptr, nullptr, nullptr, hue, saturation, value) | 0xff000000u;
}
