// Bead masses, the moves of beads glued into identity clusters, and the
// deletion of single beads.
//
// A bead's mass factor scales its step while bead masses are on: 0 pins
// it, 1 is normal.  Factors start at 0 (the arrays are zero-filled), so
// switching masses on without setting factors pins every bead.
//
// Deleting a bead shifts every per-bead array down with the positions
// (velocities, forces, scratch, mass factors, cluster bytes and anchors),
// so each bead keeps its own state.
#pragma once

#include "model/vector.h"

constexpr const char *BEAD_MASS_FILE = "bmasses.dum";

// Which beads of an open component set_component_masses sets (a closed
// component takes the value on every bead for MASS_COMP and MASS_INSIDE
// and nowhere otherwise).
enum MassMode { MASS_COMP, MASS_ENDS, MASS_FIRST, MASS_LAST, MASS_INSIDE };
// How smooth_bead_masses combines a bead's factor with its neighbours'.
enum MassSmoothing { MASS_AVERAGE, MASS_MINIMUM, MASS_MAXIMUM };

// "Bead masses enabled." or "Bead masses disbled."
void print_bead_masses_state();
void switch_bead_masses(bool on);
// Beads min(a, b) .. max(a, b) take the value; switches masses on.
void set_bead_mass_range(int a, int b, double value);
// The beads of components c1 .. c2 that the mode chooses take the value;
// switches masses on.
void set_component_masses(double value, MassMode mode, int c1, int c2);
// The beads inside (or outside) the utility sphere take the value.
void set_sphere_masses(bool inside, double value);
// Every factor becomes the mean, least or greatest of its own and its ring
// neighbours' (an open end counts its own for the missing neighbour).
void smooth_bead_masses(MassSmoothing how);
// Every factor to BEAD_MASS_FILE, "mass %d %f" a line.
void write_bead_masses();
// What follows every `mass` command: the integrator for the mass state,
// and a redraw of mass labels.
void bead_masses_changed();
void move_cluster_bead(int bead);

int delete_bead(int bead);
int delete_bead_checked(int bead, int force);
int slide_bead_to_midpoint(int bead, int component);

struct CommandArgs;
int mass_action(CommandArgs &args);
