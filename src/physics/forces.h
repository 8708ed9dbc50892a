// Force terms and force laws of the relaxation step.
//
// Each step zeroes `bead_forces` and adds the terms whose settings are on
// (relax.h gives the order).  "Force" is what the integrators consume; the
// mass factors are applied there, not here.  Every law writes its result
// to an out vector and uses squared distances, taking a square root only
// where a unit vector is needed.
//
// Conventions:
//   - An edge is (i, next[i]) for i = first..last of a closed component and
//     first..last-1 of an open one.
//   - Pair laws are summed over i < j, adding s to F_i and subtracting it
//     from F_j, in increasing i and then j.  The electrostatic term has a
//     blocked form that performs exactly the same additions in exactly the
//     same order (so its result is bit-for-bit that of the plain double
//     loop, which stays as the reference).
//   - The repulsion denominator is m^p with m = max(|d|^2, 0.01) and
//     p = `repulsion_power`; an integral p from 1 to 16 is formed by
//     repeated multiplication, any other p by pow().
#pragma once

#include "model/vector.h"

// Squared distance below which the cubic spring gives no force, and the
// least squared distance the repulsion laws use.
constexpr double SPRING_CUTOFF2 = 0.01;
constexpr double REPULSION_CLAMP2 = 0.01;
// The drag force's gain on (target - bead), and the push speed of the
// drag target along the mouse ray (world units per second).
constexpr double DRAG_GAIN = 0.33333;
constexpr double DRAG_PUSH_SPEED = 10.0;

// ---------------------------------------------------------------------------
// Step constants (recomputed at the start of every step)
// ---------------------------------------------------------------------------

extern double spring_k;         // hooke x 0.05
extern double charge_c;         // charge x 0.1
extern double time_step;        // tinc x 0.05
extern double repulsion_power;  // (power + 1) / 2

void compute_force_constants();
// m^repulsion_power as the conventions above define it.
double repulsion_denominator(double m);

// ---------------------------------------------------------------------------
// Pair laws
// ---------------------------------------------------------------------------

void spring_force_between_points(const Vector *p, const Vector *q, Vector *out);
void spring_force_between_beads(int i, int j, Vector *out);
void rest_length_force_between_beads(int i, int j, Vector *out);
void coulomb_force_between_beads(int i, int j, Vector *out);
void electric_field_at_point(Vector *out, const Vector *q);
double coulomb_potential(const Vector *p, const Vector *q);

// ---------------------------------------------------------------------------
// Force terms (each adds into bead_forces)
// ---------------------------------------------------------------------------

void apply_anchor_force();
void apply_mechanical_force();
void apply_rest_length_force();
void apply_thermal_force();
void apply_electrostatic_force();
// The plain double loop over i < j: the reference of the blocked form.
void apply_electrostatic_force_reference();
void apply_short_range_electrostatic_force();
void apply_gravity();
void apply_bending_force();
void apply_end_force();
void apply_tangent_force();
void apply_mouse_pull();
void apply_drag_force();

// ---------------------------------------------------------------------------
// Anchors, mouse pull and drag
// ---------------------------------------------------------------------------

extern Vector *anchor_positions;
extern int anchor_capacity;

// The pull: pull_state 0 none, 1 toward the viewer, 2 away.  The view's
// trackball arms it while a relaxation runs (a left press with Alt+Shift
// pulls towards the viewer, with Ctrl+Alt away), calls set_mouse_pull at
// every motion and clears it at the release.
extern int pulled_bead;
extern Vector pull_vector;
extern int pull_state;
void set_mouse_pull(int x, int y);

extern double drag_time;
extern double drag_time_prev;

void ensure_anchor_array();
// Marks the anchors as set and anchors beads from, from + step, ...
// below min(to, bead_count) at their current positions (a from below 0
// counts as 0, a step below 1 as 1).
void anchor_beads(int from, int to, int step);
// Every bead, as `anchor` without arguments.
void anchor_all_beads();

struct CommandArgs;
int anchor_action(CommandArgs &args);
