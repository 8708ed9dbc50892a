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

void mass_command(int i1, const char *w1, int i2, const char *w2, int i3, int nargs, double r2, double r3,
                  double r4);
void set_bead_mass_range(int a, int b, double value);
void set_component_masses(double value, const char *mode, int c1, int c2);
void move_cluster_bead(int bead);

int delete_bead(int bead);
int delete_bead_checked(int bead, int force);
int slide_bead_to_midpoint(int bead, int component);

struct CommandArgs;
int mass_action(CommandArgs &args);
