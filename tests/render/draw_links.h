// Point lists of the drawing tests, added to the link with the shared
// fixture (fixtures/links.h).
#pragma once

#include <cmath>
#include <vector>

#include "command/command.h"
#include "fixtures/links.h"
#include "render/draw_knot.h"
#include "render/primitives.h"

// n beads evenly on a circle of radius r in the plane z = centre.z.
inline std::vector<Vector> circle_points(int n, double r, Vector centre = {0, 0, 0})
{
    return fixture_ring_points(n, r, centre);
}

// The link made of the given closed loops (after emptying it).
inline void loops_link(const std::vector<std::vector<Vector>> &loops)
{
    fixture_empty_link();
    for (const std::vector<Vector> &l : loops)
        fixture_add_component(l, true);
}

// A trefoil of n beads (the torus knot T(2, 3)).
inline void trefoil_link(int n)
{
    fixture_empty_link();
    fixture_torus(2, 3, n);
}

// An open chain of n beads spaced by step along x, from x0.
inline void chain_link(int n, double step, double x0 = 0)
{
    fixture_empty_link();
    fixture_open_chain(n, step, {x0, 0, 0});
}

// The settings and the drawing pass's own switches as at start-up, with
// smooth tubes drawn.
inline void reset_drawing_state()
{
    reset_parameters();
    knot_drawing_mode = DRAW_SMOOTH;
    head_limit_on = 0;
    per_component_radius = per_component_resolution = 0;
    first_drawn_component = 0;
    last_drawn_component = 1000000000;
}
