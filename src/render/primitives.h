// Tube, cylinder, sphere and line primitives.
//
// Cylinders, mitred cylinders and the end caps of open tubes are surfaces:
// they are emitted as quads and polygons through the drawing-function
// table (drawing_functions.h), so every export sees them.  Spheres, points,
// component lines, tessellated faces and arrow cones are markers drawn from
// GL display lists and GL primitives; they draw only with graphics.  All
// points are in the current model-view frame.
//
// A straight cylinder's quad i, with e(j) = u cos[j] + w sin[j] round the
// axis d = a - b, has the corners (in emission order)
//
//     a + e(i+1), a + e(i), b + e(i), b + e(i+1)
#pragma once

#include "model/vector.h"

// ---------------------------------------------------------------------------
// Surfaces through the table
// ---------------------------------------------------------------------------

// Open cylinder from a to b, `nsegments` quads; nothing when a equals b.
void draw_cylinder(const Vector *a, const Vector *b, double radius);
// Cylinder from a to b with its end rings in the bisecting planes of the
// joints at a (with prev) and at b (with next).
void draw_mitred_cylinder(const Vector *prev, const Vector *a, const Vector *b, const Vector *next,
                          double radius);
// The bisector, axis and mean tangent of the joint at point.
void mitre_frame(Vector *bisector, Vector *axis, Vector *mean_tangent, const Vector *prev, const Vector *point,
                 const Vector *next);
// Outline of a cylinder as GL line loops (the edit-mode highlight).
void draw_wire_cylinder(const Vector *a, const Vector *b, double radius);
// Closes (or extends) the smooth tube of open component c at its first
// bead (at_end 0) or its last bead (1), by the settings variable `drecaps`.
void draw_tube_end_cap(int at_end, int c);

// ---------------------------------------------------------------------------
// Markers through GL
// ---------------------------------------------------------------------------

// Packed colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
void set_packed_colour(int packed);
void draw_sphere(const Vector *centre, double radius);
void set_sphere_detail(int slices, int stacks);
extern int point_colour;

void draw_component_beads(int c);
void draw_all_bead_spheres();
void draw_bead_points();
void draw_anchors();
void draw_cluster_beads();
void draw_open_ends();
void draw_centre_of_mass();
void draw_component_lines();
void draw_tessellated_faces();
void draw_component_arrows(int c);
// Winding rule of the tessellated faces: 0 odd, 1 non-zero, 2 positive,
// 3 negative, 4 absolute value at least two.
void set_tessellation_mode(int mode);

// ---------------------------------------------------------------------------
// The arrow cones and the head limit
// ---------------------------------------------------------------------------

// The cone of letter A: base radius b0 + b1 cyl-rad, height h0 + h1
// cyl-rad, offset o0 + o1 cyl-rad along the tube; one every n beads.
struct ArrowShape {
    double b0, b1, h0, h1, o0, o1;
    int slices, stacks, n, cap;
    int rebuild;
    unsigned list;
};
extern ArrowShape arrow_shape;
void reset_arrows();
// The `arrows` settings; each marks the view dirty.
void arrows_report();
enum ArrowLength { ARROW_BASE, ARROW_HEIGHT, ARROW_OFFSET };
// A length of the cone: fixed + per_radius cyl-rad.
void arrows_set_length(ArrowLength length, double fixed, double per_radius);
// Slices 2 .. 50 around the cone, at most 20 stacks along it.
void arrows_set_slices(int slices);
void arrows_set_stacks(int stacks);
// One arrow every beads beads (at least 1).
void arrows_set_spacing(int beads);
void arrows_set_cap(int cap);
// reset_arrows, and the view dirty.
void arrows_restore();

extern int head_limit_on;
extern int head_bead_count;
// The head limit: only the first beads of each component are drawn.
// Each needs graphics and redisplays the view.
void head_off();
void head_limit(int beads);
// Timed growth to target beads in period seconds (0 keeps the period);
// completion, when not null, is the command line run once it is complete.
void head_timed_start(double target, double period, const char *completion);
// The bead count for the time now; at the end the limit goes off and the
// completion line runs.
void head_timed_step();
