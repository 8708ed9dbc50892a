// What relaxation and measures call in the subsystems above them.
//
// The relaxation draws as it goes, switches interaction modes, lets the
// control panel show the run, and calls the extras' per-step services;
// the measures project beads with the view's matrices.  Those subsystems
// sit on the floor above, so physics includes none of their headers and
// calls through this table, which start-up fills completely
// (command/connect.cpp) before anything runs.  Each slot holds the owner's
// routine of the same name, or the address of the owner's variable of that
// name.
//
// Types
//   UtilitySphere   the extras' utility sphere (its layout is here, where
//                   the sphere container and the mass tools read it)
//   PhysicsUpcalls  the slots, grouped by the subsystem that fills them
#pragma once

#include "model/vector.h"

// The window slots of the view window and the control panel
// (render/windows.h).
constexpr int VIEW_WINDOW_SLOT = 0;
constexpr int PANEL_WINDOW_SLOT = 1;

// Bit of the extras' special_mode: bead labels are shown.
constexpr int SPECIAL_LABELS = 0x1;

struct UtilitySphere {
    Vector centre;
    double radius;
};

struct PhysicsUpcalls {
    // Drawing, windows and views (render/)
    void (*display_view_window)();
    void (*redisplay_window)(int slot);
    // Makes the window of the slot the current GLUT window.
    void (*make_window_current)(int slot);
    void (*post_redisplay)();
    void (*set_interaction_mode)(int mode);
    int (*check_for_dirt)();
    // The scene-draw function that draws one frame.
    void (**display_function)();
    // Set while `fly` moves the eye: each step flies it a step.
    uint8_t *view_transform_off;
    void (*fly_step)();
    // Set once a rotor was made: each step turns the rotors.
    int *rotors_present;
    void (*step_rotors)();
    // Window coordinates (x, y, depth) of a knot-space point, and the cache
    // of the view's matrices they use.
    void (*project_point)(Vector *out, const Vector *in);
    int *projection_cache_state;
    void (*update_projection_cache)();

    // Control panels (panel/)
    void (*draw_control_panel)();
    // The crossing labels over the view window (panel/ text objects): the
    // code computation labels the crossings while crossing_labels_on is set.
    int *crossing_labels_on;
    void (*txt_enter_xing_group)(int enter);
    void (*txt_label_crossing)(int sign, int value, double x, double y, double angle);
    void (*txt_show_lk_tw_wr)(int lk2, int tw2, int wr2);

    // Specialist tools (tools/): the entangling command's password, the
    // second line of the crossing file (null when none is set).
    char **entangling_password;

    // Extras (extras/): the plug-in, scenery, sound, exhibit and the
    // proximity map around each step; the utility sphere, gravity's
    // direction and the special displays.
    void (*update_plugin_step)();
    int *scenery_dynamics;
    void (*scenery_dynamics_step)();
    int *scenery_obstacles;
    int (*scenery_contains_point)(const Vector *p);
    int *oal_attached;
    void (*oal_update)();
    void (*exhibit_step_hook)();
    int *map_open;
    void (*map_compute)();
    int (*check_user_interrupt)(int a, int b, int c, int d);
    UtilitySphere *utility_sphere;
    Vector *gravity_direction;
    int *special_mode;
};

extern PhysicsUpcalls physics_upcalls;
