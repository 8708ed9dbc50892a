// What the specialist tools call in the folders around them.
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
