// What the control panel calls on the drawing and window code (render/)
// and on the top floor (command/): render/ shows the panel's widgets on
// its camera page and draws the text objects, so the panel reaches back
// through this table.  Start-up fills it completely (command/connect.cpp)
// before any window opens; each slot holds the routine of the same name
// of its owner.  Without it filled (unit tests) every slot is null and the
// panel leaves the call out.
#pragma once

#include <cstdint>

struct PanelUpcalls {
    // Window slots and redraws (render/windows.h).
    void (*redisplay_window)(int slot);
    void (*redisplay_view)();
    void (*view_window_make_current)();
    // Stores the panel window into window slot 1: its GLUT id, position,
    // size, extent and open flag, and the name "cpanel".
    void (*store_panel_slot)(int id, int x, int y, int width, int height, double max_x, double max_y);
    // The largest x and y pixel of the screen.
    void (*screen_extent)(int *x, int *y);
    // Root-window mode: the control panel's rectangle inside the root
    // window and the root window's GLUT id.
    void (*root_subwindow_rect)(int kind, int *x, int *y, int *w, int *h);
    int (*root_window_id)();
    // The view window's x position (-paneltoback).
    int (*view_window_x)();
    // The largest side up to the one given of a square view that stays
    // above the Command Window (windows.h).
    int (*view_side_above_command_window)(int side);
    // Compares the drawing parameters with those last seen (draw_knot.h).
    int (*check_for_dirt)();
    // Set while the stroke font is the current font (command_window.h).
    int *stroke_font_selected;
    // Selects a screen drawing mode by name, the texture coordinates back
    // to their default first (`draw`).
    void (*select_drawing_mode)(const char *name);
    // `cyl-rad` after the smooth-tube pass and after the cylinder pass,
    // which the two style buttons of the Main page bring back.
    double *remembered_radii;
    // The knot's material colour (not while anaglyph stereo is on).
    void (*set_knot_colour)(double r, double g, double b);
    // Builds the camera page on the Surface page (camera.h).
    void (*make_camera_panel)();
    // The Nexalon pages of the tangle panel (tools/): builds the pages of
    // the subpanel at their first entry and sets the tool's flavour.
    void (*enter_nexalon_page)(uint32_t subpanel);
    // The 4D page (tools/): builds its widgets at the first entry; the
    // Main page's 4-D buttons (ids 10 to 12, the third pressed again).
    void (*build_4d_page)();
    void (*fourd_panel_button)(int id, int repeated);
    // The texture transform: its nine values and the callback that
    // rebuilds the texture matrix from them.
    double *texture_transform;
    void (*texture_transform_changed)();

    // The top floor: the Command Window's key handlers, the exit, and the
    // flag set once the GLUT main loop runs.
    void (*keyboard_callback)(unsigned char key, int x, int y);
    void (*special_key_callback)(int key, int x, int y);
    void (*exit_program)();
    int *main_loop_started;
};

extern PanelUpcalls panel_upcalls;
