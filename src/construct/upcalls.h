// What the constructions call in the subsystems above them, through a
// table that start-up fills completely (command/connect.cpp): the tangle
// calculator's view switches the view window's interaction mode, saves
// the view parameters, presses the Main panel's cylinder-style button,
// asks for redraws and draws the tangle stack with the view's cylinders,
// spheres, materials and texts.
#pragma once

#include "model/vector.h"

struct ConstructUpcalls {
    // Drawing, windows and views (render/)
    void (*set_interaction_mode)(int mode);
    int *interaction_mode;
    void (*redisplay_view)();
    // 0 saves the view parameters into slot 0, 1 restores them.
    void (*parsave_command)(int which);
    void (*use_material)(int slot);
    void (*draw_cylinder)(const Vector *a, const Vector *b, double radius);
    void (*draw_sphere)(const Vector *centre, double radius);
    void (*draw_formatted_text)(const char *text, int set_pos, const double *pos);

    // The zoo (render/, extras/): the view window made current, the view
    // rotation back to the identity, one cell drawn at once into the
    // current viewport (the view transform, the link, the readouts), and
    // the special-mode word of the overlay.
    void (*view_window_make_current)();
    void (*rotate_home)();
    void (*draw_zoo_cell)();
    int *special_mode;
    // The tangle tool's rational zoo (tools/): builds (build 1) or picks
    // (build 0) entry number, leaving its line in message_buffer; the
    // tool's zoo target.  Null while the tool has none.
    void (*tsolver_zoo_entry)(int number, int build);
    int *tsolver_zoo_target;

    // Control panels (panel/)
    void (*main_panel_callback)(int id);
};

extern ConstructUpcalls construct_upcalls;
