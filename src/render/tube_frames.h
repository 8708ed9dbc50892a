// Frames along a path and tube surfaces.
//
// A smooth tube is a stream of centre-line points, the tube path.  Each
// point gets a frame (a, b) perpendicular to the path direction d, with
// b = d x a (so (a, b, d) is right-handed), carried along by projecting the
// previous b, and a ring of `nsegments` vertices
//
//     ring[i] = p + tube_radius * unit(a cos[i] + b sin[i])
//
// running anticlockwise about d, with the outward normals unit(a cos[i] +
// b sin[i]).  It is joined to the previous ring by one quad per side,
// emitted through the drawing-function table in the order
//
//     previous ring[i], previous ring[i+1], ring[i+1], ring[i]
//
// which turns anticlockwise seen from outside, as GL's front faces do (the
// first two corners of every quad are the previous ring's).  The first
// point of a path only records; the second builds the first ring and emits
// nothing.  Closing a tube joins the last ring to the first with the
// offset that brings ring vertex 0 nearest, and measures the twist that
// would have closed it exactly (`test twist`: drawn with that `twist`, the
// tube closes).  `twist` is in thousandths of a radian per path point and
// turns the rings anticlockwise about d.
//
// The trigonometric tables hold cos and sin of i * 2 pi / nsegments for
// i = 0 .. nsegments, the angle accumulated by repeated addition of the
// step from 0, so entry nsegments is 2 pi up to rounding.
#pragma once

#include "model/drawing_state.h"
#include "model/vector.h"

// Radius of the ring being built (set by tube_radius_hook before each point).
extern double tube_radius;

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

// Brings `nsegments`, `ncurve` and the tables up to date (clamping both
// settings to their limits).
void update_tube_tables();
// Refills the tables for the current `nsegments` (at most max_nseg sides).
void compute_tube_trig_tables();
// Entry i of the tables (0 .. max_nseg; outside that, 0 and 0).
double tube_cos(int i);
double tube_sin(int i);
// The `3doptions` limits maxnseg and maxncur.
void set_max_nseg(int max);
void set_max_ncur(int max);

// ---------------------------------------------------------------------------
// The tube path
// ---------------------------------------------------------------------------

// With 1, the next point starts a new tube.
void tube_path_restart(int flag);
// Adds one point; true when it built a ring.
bool tube_path_add(const Vector *p);
// Closes the tube of a closed component once the whole loop was fed.
void tube_path_close();
// Sets `best twist` and `test twist` from the first ring's centre and
// vertex 0 and the last path point and its matching ring vertex.
void measure_closing_twist(const Vector *centre, const Vector *r0, const Vector *p, const Vector *q);
// The piece of smooth tube around one bead: a cubic Bezier from the
// midpoint of the incoming edge to that of the outgoing one.
void draw_smooth_tube_bead(const Vector *bead, const Vector *previous, const Vector *next);
// Copies the ring built at the last point that built one into the cap
// ring; false when no ring was built since the path restarted.
bool tube_save_cap_ring();
// The saved cap ring (nsegments points).
const Vector *tube_cap_ring();

// The Frenet-frame variant (a ring of radius `cyl-rad` per point).
void frenet_path_start(int count);
void frenet_path_add(const Vector *p);
void draw_frenet_tube_bead(const Vector *bead, const Vector *previous, const Vector *next);

// ---------------------------------------------------------------------------
// Panic and arrows
// ---------------------------------------------------------------------------

// Turns drawing and relaxation off after a degenerate path.
void graphics_panic();
// A 3-D arrow from base along scale * v: shaft radius rs, head radius rh,
// head length lh, head overlap oh, each times `ascale`.  Only with graphics.
void draw_vector_arrow(const Vector *base, const Vector *v, double scale, double rs, double rh, double lh,
                       double oh);
