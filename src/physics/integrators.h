// Integrators of the relaxation step, the velocity damping term, the walls
// and the sphere container applied after the moves, and the commands that
// tune them (`force`, `velocity`, `fmax`, `rocket`).
//
// An integrator proposes the new position of one bead from its force F,
// velocity v, position p and mass factor m, with dt = `time_step`:
//
//   step_first_order        s = dt F                  (force type 2)
//   step_first_order_mass   s = (dt m) F
//   step_velocity           v += dt F;      s = dt v  (force type 1)
//   step_velocity_mass      v += (dt m) F;  s = dt v
//   step_z_only             s = dt F, x and y then zeroed (force type 64)
//
// In every form a step longer than `max-dr` is scaled to that length (the
// velocity itself is not limited); the result p + s goes to out, which may
// be the bead's own position.
#pragma once

#include "model/vector.h"

constexpr int FORCE_TYPE_VELOCITY = 1;
constexpr int FORCE_TYPE_FIRST_ORDER = 2;
constexpr int FORCE_TYPE_Z_ONLY = 64;

// The wall kinds of `walindex`: 0, 1, 2 a plane normal to x, y, z; from
// 100 on the sphere container (101 keep inside, 102 keep outside, 103
// reverse outside, 104 send home).
constexpr int WALL_SPHERE_FIRST = 100;
constexpr int SPHERE_KEEP_INSIDE = 101;
constexpr int SPHERE_KEEP_OUTSIDE = 102;
constexpr int SPHERE_REVERSE = 103;
constexpr int SPHERE_SEND_HOME = 104;
// How far inside or outside the sphere a bead is put back.
constexpr double SPHERE_MARGIN = 0.01;

using Integrator = void (*)(int bead, Vector *out);

extern int force_type;
extern Integrator integrate_bead;

void step_first_order(int bead, Vector *out);
void step_first_order_mass(int bead, Vector *out);
void step_velocity(int bead, Vector *out);
void step_velocity_mass(int bead, Vector *out);
void step_z_only(int bead, Vector *out);

// Chooses integrate_bead from force_type (running the damping term first
// for the velocity form when `velforce` is on); other types keep it.
void choose_integrator();
void apply_velocity_force();

void apply_walls();
void apply_sphere_container();
void bounce_off_scenery();

void reset_force_parameters();

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

struct RocketSettings {
    double strength;
    Vector orientation;
    Vector centre;
};
extern RocketSettings pinwheel_rockets;

// Stores any integer as the force type, then reports it as
// print_force_type does.
void set_force_type(int type);
// With `verbose` on: "Force type is N."
void print_force_type();
// The velocity of beads first..last (a range within the beads) becomes v,
// or speed times the unit vector of each bead's position.
void set_bead_velocities(int first, int last, Vector v);
void set_radial_velocities(int first, int last, double speed);
// Prints the largest force and its bead; with set, also stores it in the
// `fmax` setting (not without beads).
void fmax_command(bool set);
void set_rocket_strength(double strength);
void set_rocket_centre(Vector centre);
void set_rocket_orientation(Vector orientation);
// "Pinwheel Rockets: strength ..."
void print_rockets();

struct CommandArgs;

int force_action(CommandArgs &args);
int velocity_action(CommandArgs &args);
int fmax_action(CommandArgs &args);
int rocket_action(CommandArgs &args);
