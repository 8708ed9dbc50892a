// What editing and the rigid motions call in the subsystems above them,
// through a table that start-up fills completely (command/connect.cpp):
// the extras' movable scenery is moved along when the link is centred,
// `deform` draws its frames, `line` reads the view, `embed clk` hands the link to the lattice
// engine, the worm-angle edit action changes the DNA tool's worm chains,
// and the mouse editing of the view window projects through the
// view's matrices, installs its GLUT callbacks and hands what it does not
// use to the trackball.  The relaxation's and the constructions' routines
// it needs sit on its own floor, in folders that call editing themselves,
// so they come through here too.
#pragma once

#include <cstdint>

#include "model/vector.h"

// A segment of a worm chain (tools/): edit reaches its angles and its
// successor only through the slots below.
struct WormSegment;

struct EditUpcalls {
    // Moves every scenery object marked movable by minus the vector.
    void (*scenery_translate_movable)(const Vector *by);
    // Draws the view window now (render/): each frame of `deform go`.
    void (*display_view_window)();
    // Turns the current knot into a lattice knot in the lattice engine
    // (`embed clk`); 1 on success.
    int (*convert_knot_to_clk)();

    // Views (render/): window coordinates (x, y up, depth) of a knot point
    // and back, with the view's cached matrices and their state (1 stale:
    // recompose at the next conversion); the view window's size.
    void (*project_point)(Vector *out, const Vector *in);
    void (*unproject_point)(Vector *out, const Vector *in);
    int *projection_cache_state;
    void (*update_projection_cache)();
    void (*view_window_size)(int *width, int *height);
    // A redraw of the current window, of one window slot (0 the view).
    void (*post_redisplay)();
    void (*redisplay_window)(int slot);
    // The view window's GLUT mouse, motion and passive-motion callbacks
    // (null removes one).
    void (*set_view_mouse)(void (*callback)(int button, int state, int x, int y));
    void (*set_view_motion)(void (*callback)(int x, int y));
    void (*set_view_passive)(void (*callback)(int x, int y));
    // The trackball's callbacks and its axis constraint (render/).
    void (*trackball_mouse_callback)(int button, int state, int x, int y);
    void (*trackball_motion_callback)(int x, int y);
    void (*trackball_constrain)(int mode, int axis);
    // The modifier keys of the present event (GLUT_ACTIVE_ bits).
    int (*get_modifiers)();
    // A GLUT cursor shape, and back to the cursor mode's own (-1).
    void (*set_cursor)(int shape);
    // Interaction modes (render/modes.h).
    int *interaction_mode;
    void (*set_interaction_mode)(int mode);

    // Relaxation (physics/): a run is going on; every bead passes the
    // collision test; one bead deleted with its state.
    int *relax_running;
    int (*is_position_safe)();
    int (*delete_bead)(int bead);
    // Constructions (construct/): a closed ring of n beads appended.
    void (*make_unknot)(int n, Vector e1, Vector e2, Vector centre, double radius);
    // The text objects (panel/): the pointer wakes them (their autohide)
    // while the flag is on.
    int *txt_awake;
    void (*txt_wake_motion)(int x, int y);
    // The proximity map (extras/): open, and its refresh after a move.
    int *map_open;
    void (*map_update)();

    // Sketch mode, the select modes and the overlay: the collision test of
    // a new edge (physics/collision.h), the drawing parameters' save (0)
    // and restore (1), the display specials' mode, the width of one eye's
    // viewport while side-by-side stereo is on (else 0), the panel's
    // refresh and the text objects' click, drag and hover text.
    int (*is_move_self_avoiding)(const Vector *q, int b, int n, int c);
    void (*parsave_command)(int which);
    int *special_mode;
    // The packed colour of the select-mode hover highlight (`3doptions
    // cols`, extras/).
    const uint32_t *select_colour;
    int (*side_by_side_width)();
    void (*panel_refresh)();
    bool (*txt_handle_click)(int button, int state, int x, int y);
    void (*txt_subwindow_motion)(int x, int y);
    void (*txt_set_hover_text)(const char *text, int x, int y);
    // The overlay's drawing (render/): GL is up, the width of a text in the
    // current bitmap font, a text at a raster position, a wire cylinder,
    // the smooth tube around one bead; the sphere special's centre and
    // radius (extras/).
    bool (*gl_ready)();
    int (*text_width)(const char *text);
    void (*draw_label_text)(int set_pos, int ignored, const char *text, double x, double y, double z);
    void (*draw_wire_cylinder)(const Vector *a, const Vector *b, double radius);
    void (*draw_smooth_tube_bead)(const Vector *bead, const Vector *previous, const Vector *next);
    const Vector *sphere_centre;
    const double *sphere_radius;
    // The projection cache is to be recomposed from the view state before
    // the next conversion (render/): `line window`.
    void (*mark_projection_stale)();
    // The segment energy (physics/), whatever energy model is chosen
    // (`mangle minemd`).
    double (*md_energy)();
    // Sets the DT-code mode of `dowker` (physics/) and returns the mode it
    // had (`diagram` runs its constructor in that mode).
    int (*swap_dt_code_mode)(int on);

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

    // The worm chains of the DNA tool (tools/), for the worm-angle edit
    // action: any worm exists; the segment whose first bead is the bead (or
    // null); one of its angles (0 theta, 1 phi, 2 tau, radians) to read or
    // set; the next segment of its chain (or null); the link rebuilt from
    // the worms.
    int *worms_present;
    WormSegment *(*find_worm_segment)(int bead);
    double *(*worm_segment_angle)(WormSegment *segment, int index);
    WormSegment *(*next_worm_segment)(WormSegment *segment);
    void (*worm_embed_all)();
};

extern EditUpcalls edit_upcalls;
