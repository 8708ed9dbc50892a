// What the constructions call in the subsystems above them, through a
// table that start-up fills completely (command/connect.cpp): the tangle
// calculator's view switches the view window's interaction mode, saves
// the view parameters, presses the Main panel's cylinder-style button,
// asks for redraws and draws the tangle stack with the view's cylinders,
// spheres, materials and texts; the Braids page makes its widgets.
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

    // Control panels (panel/)
    void (*main_panel_callback)(int id);
    // The widgets of the Braids page: a label, a button whose release calls
    // the callback with the argument, a slider driving an int, and the
    // refresh that re-reads every slider's variable.
    void (*panel_label)(const char *text, unsigned panel_mask, double x, double y, double w, double h);
    void (*panel_button)(void (*callback)(int), int argument, const char *label, unsigned panel_mask, double x,
                         double y, double w, double h);
    void (*panel_int_slider)(int flags, int *value, const char *label, void (*callback)(), unsigned panel_mask,
                             double x, double y, double h, double w, double minimum, double maximum);
    void (*panel_refresh)();
};

extern ConstructUpcalls construct_upcalls;
