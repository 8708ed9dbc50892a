// Rigid motions, centring and scaling: moving the whole link or single
// components without changing their shape, or changing only their size.
//
// Conventions
//   - Angles handed to the commands are in angle units of
//     rotation_angle_unit degrees each (1 at start); the programmatic
//     forms take degrees.
//   - Rotation sense per axis: 'R' (right-handed: a positive angle turns
//     counter-clockwise seen from the positive end of the axis) or 'L'.
//   - Centre modes of a component rotation: 0 the origin, 1 its first
//     bead, 2 the mean of its beads, 3 the centre of its bounding box.
//   - Scaling is about the origin.
#pragma once

#include "common/common.h"
#include "model/vector.h"

// Degrees per angle unit of `about` (also read by the view rotation).
extern double rotation_angle_unit;
// 'R' or 'L' for the x, y and z axes.
extern char rotation_sense[3];

// Degrees per unit letter of `rotate inunits`.
constexpr double DEGREES_PER_HOUR = 15.0;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double DEGREES_PER_TURN = 360.0;

// ---------------------------------------------------------------------------
// Centring and translation
// ---------------------------------------------------------------------------

// `centre [mass | ends | xy]`: moves the chosen centre to the origin and
// returns the bounding box of all beads after the move (outputs may be
// null).
void centre_command(const char *word, Vector *max_corner, Vector *min_corner);
void centre_link();
// `translate ...` with the words and values of the command line.
void translate_command(CommandArgs &args);
// The component-range translation of `translate X Y Z [C]` and
// `translate to X Y Z [C]`; X0..X3 are the values of words 1..4.
void translate_components(const char *mode_word, int component_a, const char *word_a, int component_b,
                          const char *word_b, int nargs, double X0, double X1, double X2, double X3);
void translate_link(double dx, double dy, double dz);
// Moves the link so that bead 0 lands on the integer lattice.
void translate_to_cubic_lattice();

// ---------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------

// Returns 1, or 0 when the axis is none of x X 0 y Y 1 z Z 2.
int rotate_component(int component, char axis, int centre_mode, double degrees);
int rotate_component_axis(int component, char axis, double degrees);
// `about` with the angle in degrees, whatever the angle unit.
void rotate_about_axis(const char *axis_word, int component, const char *component_word, int nargs, double degrees);
// `about AXIS ANGLE [C]` and `about inunits [VALUE]` (which `rotate
// inunits` hands over): word1, word2, the component number of word 3, the
// value of word 2, word 3, the argument count.
void about_command(const char *word1, const char *word2, int component, double value2, const char *word3, int nargs);
// `rotsense`, `rotsense reset`, `rotsense AXIS L|R`.
void rotsense_command(const char *axis_word, const char *sense_word, int nargs);

// ---------------------------------------------------------------------------
// Scaling
// ---------------------------------------------------------------------------

// `scale F`, `scale keep F`, `scale FX FY FZ [C]`; F1..F3 are the values of
// words 1..3.
void scale_command(int component, const char *option_word, const char *component_word, int nargs, double F1,
                   double F2, double F3);
void scale_by_factors(int component, const char *component_word, int nargs, double F1, double F2, double F3);
// `stretch AXIS V1 V2 FACTOR`: axis_kind is the value kind of word 1 and
// axis_number its integer value.
void stretch_command(const char *axis_word, int axis_kind, int axis_number, int nargs, double V1, double V2,
                     double factor);

int centre_action(CommandArgs &args);
int translate_action(CommandArgs &args);
int about_action(CommandArgs &args);
int rotsense_action(CommandArgs &args);
int scale_action(CommandArgs &args);
int stretch_action(CommandArgs &args);
