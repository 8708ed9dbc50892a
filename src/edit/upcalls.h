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

    // The knot drawing pass (render/), which the satellites run with a
    // capturing drawing mode: the pass, the mode by name, and saving (0)
    // and selecting again (1) the current mode; the `head` partial drawing
    // flag.
    void (*draw_knot)();
    void (*set_drawing_function)(const char *name);
    void (*save_restore_drawing_function)(int which);
    int *head_limit_on;
    // The four corners of the quad the tube pass is emitting.
    Vector *quad_points;
    // The view's fits (render/): the largest distance of a bead from the
    // mean becomes the size; every bead onto the sphere of radius r.
    void (*fit_knot_radius)(double size);
    void (*fit_knot_to_sphere)(double r);
    // The utility sphere of the extras (extras/).
    Vector *utility_sphere_centre;
    double *utility_sphere_radius;

    // Measures and relaxation (physics/, which builds on this folder).
    // The writhe of the current projection (0 when refused).
    int (*linking_writhe)(bool print);
    // The plane position of the crossing with identifier id of the current
    // projection; 0 when the link cannot be projected or has no such one.
    int (*crossing_position)(int id, double *x, double *y);
    double (*get_min_distance)();
    double (*get_total_length)();
    double (*get_thickness)();
    void (*relax_iterations)(int steps);
    // Principal axes of beads first..last about the centre: the largest
    // and middle moments' axes, and the largest moment over the smallest.
    double (*get_principal_axes)(Vector *first_axis, Vector *second_axis, int first, int last,
                                 const Vector *centre);
};

extern EditUpcalls edit_upcalls;
