// What the specialist tools call in the folders around them.
//
// The 4-D tool draws through the drawing-function table, spheres,
// cylinders, labels and materials of render/, and refreshes the control
// panel (panel/); render/ and panel/ include tools/ and so cannot be
// included from here.
//
// The Nexalon tool hands paths to the knot-distance constructor escaped
// the way the resource code escapes them, and gives it the preferences
// folder; both belong to start-up (command/).  Its windows (the equation
// box and the reaction-path graph) draw and switch interaction modes with
// the drawing code of render/, which sits on the same floor and already
// includes this folder for the callbacks of its modes, so the tools reach
// it through this table too.  Start-up fills it (command/connect.cpp)
// before any command runs; while a slot is empty the call does nothing
// (and a size reads 0).
#pragma once

#include <cstdint>

#include "model/vector.h"

// The interaction modes the tool switches to (render/modes.h).
constexpr int TOOLS_MODE_VIEWING = 0;
constexpr int TOOLS_MODE_EQBOX = 18;
constexpr int TOOLS_MODE_RPATH = 20;
// The trackball's scale drag (render/trackball.h).
constexpr int TOOLS_TRACKBALL_SCALE = 1;

struct ToolsUpcalls {
    // Start-up (command/)
    // A heap copy of the path with blanks, '#' and '%' as "#20", "#23",
    // "#25" (command/resources.h); the caller frees it.
    char *(*escape_path)(const char *path);
    // The preferences folder, escaped the same way (null when none).
    char **preferences_folder_escaped;

    // Drawing, windows and views (render/)
    void (*set_interaction_mode)(int mode);
    // The mode the view window is in.
    int *interaction_mode = nullptr;
    void (*redisplay_view)();
    // The control panel's window (its slot).
    void (*redisplay_panel)();
    void (*set_idle_function)(void (*idle)());
    // Width in pixels of the text in the 8x13 bitmap font.
    int (*text_width_8x13)(const char *text);
    // Window coordinates of a point, through the projection cache.
    void (*project_point)(Vector *out, const Vector *in);
    // The cache refreshed from the GL matrices at its next use.
    void (*mark_projection_from_gl)();
    // The view window's recorded size, read and written.
    int *view_width, *view_height;
    void (*draw_knot)();
    int *trackball_drag_kind;
    void (*trackball_mouse_basic)(int button, int state, int x, int y);
    void (*trackball_motion_callback)(int x, int y);
    // The view window's cursor set to a GLUT cursor, and the normal cursor
    // of the `cursor' mode given (0 the normal one) put back.
    void (*set_view_cursor)(int glut_cursor) = nullptr;
    void (*set_cursor_mode)(int mode) = nullptr;
    // The Command Window's prompt shown again after a line run from a
    // click (command/).
    void (*show_command_prompt)() = nullptr;

    // The 4-D tool's drawing (render/) and panel (panel/) calls.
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
    // The view window drawn now (redisplay_view above posts a redraw).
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

    // The DNA looping tool: the components' automatic hues (render/), the
    // formatted text of the labels (render/), the utility sphere's
    // latitude-longitude globe (extras/), drawn for the zones, and the
    // sphere's panel group (extras/) on the display page.
    void (*auto_colour_components)(int force) = nullptr;
    void (*draw_formatted_text)(const char *text, int set_pos, const double *pos) = nullptr;
    void (*draw_latlong_sphere)(int ncolat, int nlong, double colat_start, double colat_step, double long_start,
                                double long_step) = nullptr;
    void (*add_sphere_panel_objects)(uint32_t panel_mask, uint32_t subpanel_mask, double x, double y, double w,
                                     double h) = nullptr;
};

extern ToolsUpcalls tools_upcalls;

// The render calls, doing nothing while the slot is empty.
inline void tools_set_interaction_mode(int mode)
{
    if (tools_upcalls.set_interaction_mode)
        tools_upcalls.set_interaction_mode(mode);
}
inline void tools_redisplay_view()
{
    if (tools_upcalls.redisplay_view)
        tools_upcalls.redisplay_view();
}
inline int tools_view_width()
{
    return tools_upcalls.view_width ? *tools_upcalls.view_width : 0;
}
inline int tools_view_height()
{
    return tools_upcalls.view_height ? *tools_upcalls.view_height : 0;
}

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
