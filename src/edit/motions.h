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

// The centre that centre_command moves to the origin.
enum CentreOption {
    CENTRE_BOX,    // the centre of the bounding box
    CENTRE_MASS,   // the mean of all beads
    CENTRE_ENDS,   // the mean of the end beads of every component
    CENTRE_XY,     // the box centre in x and y only
};
// Moves the chosen centre to the origin and returns the bounding box of
// all beads after the move (outputs may be null).
void centre_command(CentreOption option, Vector *max_corner, Vector *min_corner);
void centre_link();
// How translate_components moves its range of components.
enum TranslateMode {
    TRANSLATE_BY,   // by the vector
    TRANSLATE_TO,   // so that the first bead of the range lands on the point
};
// Components first..last (a range of the table: otherwise, after the undo
// point, nothing moves), by the vector or to the point.
void translate_components(TranslateMode mode, int first, int last, Vector v);
// Moves the whole link so that the bead lands on the target.
void translate_link_moving_bead_to(int bead, Vector target);
// Moves the link along z so that its tube rests on the plane z = z.
void translate_to_plane(double z);
// Moves every bead by the distance along the unit vector from the origin.
void translate_radially(double distance);
void translate_link(double dx, double dy, double dz);
// Moves the link so that bead 0 lands on the integer lattice.
void translate_to_cubic_lattice();

// ---------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------

// Returns 1, or 0 when the axis is none of x X 0 y Y 1 z Z 2.
int rotate_component(int component, char axis, int centre_mode, double degrees);
int rotate_component_axis(int component, char axis, double degrees);
// The turns of `about`, in degrees whatever the angle unit: every
// component, each about its own centre of the mode; or one component,
// then new_command.  An unknown axis complains.
void about_all_components(char axis, int centre_mode, double degrees);
void about_component(int component, char axis, int centre_mode, double degrees);
// Degrees per angle unit, then the report.
void set_angle_unit(double degrees);
// "angle units are %f degrees / %f turns / %f hours / %f radians".
void print_angle_unit();
// The `inunits [VALUE]` form of `about` and `rotate`, for their handlers:
// a number with a unit letter d, t, h or r, or a plain number of degrees.
void read_inunits_words(CommandArgs &args);
// Axis 0, 1, 2 (x, y, z) turns the sense 'R' or 'L'; the reset turns
// every axis back to 'R'.  Both report.
void set_rotation_sense(int axis, char sense);
void reset_rotation_senses();
// "rotation senses set to X Y Z".
void print_rotation_senses();

// ---------------------------------------------------------------------------
// Scaling
// ---------------------------------------------------------------------------

// Multiplies every coordinate of components first..last (a range of the
// table) by its axis factor, about the origin.
void scale_components(int first, int last, Vector factors);
// Every component, as the Main panel and the tangle tool scale.
void scale_by_factors(double fx, double fy, double fz);
// `scale keep F`: scales the link by the positive factor and the display
// by its inverse (tube and bead radii along), so the picture keeps its
// size.
void scale_keeping_picture(double factor);
// The piecewise stretch of coordinate axis (0, 1, 2): below v1 unchanged,
// v1..v2 scaled by the factor from v1, beyond v2 shifted; with v1 > v2
// the same seen from the other side.
void stretch_link(int axis, double v1, double v2, double factor);

int centre_action(CommandArgs &args);
int translate_action(CommandArgs &args);
int about_action(CommandArgs &args);
int rotsense_action(CommandArgs &args);
int scale_action(CommandArgs &args);
int stretch_action(CommandArgs &args);
