// What the constructions call in the subsystems above them, through a
// table that start-up fills completely (command/connect.cpp): the tangle
// calculator's view switches the view window's interaction mode, saves
// the view parameters, presses the Main panel's cylinder-style button,
// asks for redraws and draws the tangle stack with the view's cylinders,
// spheres, materials and texts; the random walk asks the relaxation's
// self-avoidance test and may show each step; the arcs end on the utility
// sphere; the Braids page makes its widgets.
#pragma once

#include <cstdint>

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
    // Draws the view window now.
    void (*display_view_window)();
    // Holder selection: rebuilds the model-view transformation of the
    // knot drawing, projects a knot point to window coordinates (y from
    // the bottom), the view window's height, and the mouse event's
    // modifier keys (1 Shift, 2 Ctrl).
    void (*begin_window_projection)();
    void (*project_to_window)(const Vector *in, Vector *out);
    int (*view_height)();
    int (*mouse_modifiers)();

    // Relaxation (physics/): 1 when bead b of component c may move to q
    // (n the bead it is joined to).
    int (*is_move_self_avoiding)(const Vector *q, int b, int n, int c);
    // Bead masses on or off (the template `s' mass rule).
    void (*switch_bead_masses)(bool on);

    // Extras: the utility sphere's centre and radius.
    void (*utility_sphere)(Vector *centre, double *radius);

    // Graph mode's force arrows (shaft and head sizes as the knot pass).
    void (*draw_vector_arrow)(const Vector *base, const Vector *v, double scale, double rs, double rh, double lh,
                              double oh);

    // Relaxation (physics/, the same floor, which calls into this folder):
    // graph mode's pair laws and the step's time constant.
    void (*spring_force_between_beads)(int i, int j, Vector *out);
    void (*coulomb_force_between_beads)(int i, int j, Vector *out);
    void (*rest_length_force_between_beads)(int i, int j, Vector *out);
    double *time_step;

    // The zoo (render/, extras/): the view window made current, the view
    // rotation back to the identity, one cell drawn at once into the
    // current viewport (the view transform, the link, the readouts), and
    // the special-mode word of the overlay.
    void (*view_window_make_current)();
    void (*rotate_home)();
    void (*draw_zoo_cell)();
    int *special_mode;
    // The caption lines of the readouts (extras/): slot 0 clears both,
    // 1 or 2 sets that line.
    void (*set_caption_line)(int slot, const char *text);
    // The tangle tool's rational zoo (tools/): builds (build 1) or picks
    // (build 0) entry number, leaving its line in message_buffer; the
    // tool's zoo target.  Null while the tool has none.
    void (*tsolver_zoo_entry)(int number, int build);
    int *tsolver_zoo_target;

    // Control panels (panel/)
    void (*main_panel_callback)(int id);
    // The widgets of the Braids page: a label, a button whose release calls
    // the callback with the argument, a slider driving an int, and the
    // refresh that re-reads every slider's variable.
    void (*panel_label)(const char *text, unsigned panel_mask, double x, double y, double w, double h);
    void (*panel_button)(void (*callback)(uint32_t), int argument, const char *label, unsigned panel_mask, double x,
                         double y, double w, double h);
    void (*panel_int_slider)(int flags, int *value, const char *label, void (*callback)(), unsigned panel_mask,
                             double x, double y, double h, double w, double minimum, double maximum);
    void (*panel_refresh)();
};

extern ConstructUpcalls construct_upcalls;
