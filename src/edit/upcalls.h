// What editing and the rigid motions call in the subsystems above them,
// through a table that start-up fills completely (command/connect.cpp):
// the extras' movable scenery is moved along when the link is centred,
// `deform` draws its frames, and `embed clk` hands the link to the lattice
// engine.
#pragma once

#include "model/vector.h"

struct EditUpcalls {
    // Moves every scenery object marked movable by minus the vector.
    void (*scenery_translate_movable)(const Vector *by);
    // Draws the view window now (render/): each frame of `deform go`.
    void (*display_view_window)();
    // Turns the current knot into a lattice knot in the lattice engine
    // (`embed clk`); 1 on success.
    int (*convert_knot_to_clk)();
    // The safety test of the collision constraint (physics/): 1 when every
    // bead passes where it stands (`mangle` with SAFE).
    int (*is_position_safe)();
    // The segment energy (physics/), whatever energy model is chosen
    // (`mangle minemd`).
    double (*md_energy)();
    // Sets the DT-code mode of `dowker` (physics/) and returns the mode it
    // had (`diagram` runs its constructor in that mode).
    int (*swap_dt_code_mode)(int on);
};

extern EditUpcalls edit_upcalls;
