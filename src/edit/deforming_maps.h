// Deforming maps: fixed maps of space applied to every bead (or to the
// beads of one component for `reflect`).  They move positions only, never
// the structure, and take an undo point before the first bead moves.
//
// Conventions
//   - Angles of `swirl` are degrees per unit length along the axis; the
//     swirl turns right-handedly about its axis through the origin.
//   - The perpendicular frame of a unit axis n: u = unit(n x x-axis) when
//     n.z^2 > n.x^2 + n.y^2, else unit(n x z-axis); v = n x u.
#pragma once

#include "common/common.h"
#include "model/vector.h"

// u and v of the perpendicular frame of the unit vector n (above); also
// the frame `align cyl` builds about an edge.
void perpendicular_frame(const Vector &n, Vector *u, Vector *v);

// The axis of the last swirl; the axis letter `a` reuses it.  (0, 1, 0)
// at start and after `reset`.
extern Vector swirl_axis;

// Turns every bead about the axis (x y z, r random, a the last) by rate
// degrees per unit of its height along the axis.
void swirl_about_axis(char axis, double rate);
// The forms of `swirl`, from its words.
void swirl_command(const char *word1, const char *word2, int int1, int kind1, int kind2, int nargs,
                   double value1, double value2);
// The taper along an axis: the cross-section grows linearly from 1 at the
// low end to the factor at the high end.
void skew_command(const char *axis_word, int nargs, double value1, double value2);
// Applies the letters x y z r Q g G W to all components, or to one when
// nargs is 2 (component from word: last, ntlast, else the number).
void reflect_command(const char *letters, int component, const char *word, int nargs);
// Inversion in the utility sphere.
void moebius_command(int nargs);
// Multiplies every bead's angle from the ray (utility-sphere centre ->
// origin) by the factor (1.1 when nargs is 0).
void bend_command(int nargs, double factor);

int swirl_action(CommandArgs &args);
int skew_action(CommandArgs &args);
int reflect_action(CommandArgs &args);
int moebius_action(CommandArgs &args);
int bend_action(CommandArgs &args);
