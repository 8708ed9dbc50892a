// Lissajous knots and straight lines: components added by formula.
//
// Each construction checks room first, empties the link when `new` is on,
// writes its beads after the last bead and appends them as one component
// (append_component).  Phases are in radians; the amplitude of the
// Lissajous knots is `R-torus` and their default bead count `N-torus`.
//
//   lissajous     (R cos(nx t + phi_x), R cos(ny t + phi_y), R cos(nz t))
//   2lissajous    (R cos(a t + phi_x), R cos(b t + phi_y),
//                  R (cos(c t + phi_z) + cos(d t)) / 2)
//   line          S, S + d, S + 2 d, ... (line_bead_count beads, open),
//                 d = line_direction, which is not normalised: its length
//                 is the spacing
#pragma once

#include "common/common.h"
#include "model/vector.h"

constexpr int LINE_DEFAULT_BEADS = 15;
constexpr Vector LINE_DEFAULT_DIRECTION = {0, 0, 1};
// Fewest beads of the two Lissajous forms.
constexpr int LISSAJOUS_MIN_BEADS = 10;
constexpr int TWO_LISSAJOUS_MIN_BEADS = 3;

// The step from one bead of a line to the next, and the bead count; both
// kept from one `line` to the next.
extern Vector line_direction;
extern int line_bead_count;

// `reset`: the line's defaults.
void reset_line_settings();

// The closed Lissajous knot of n beads (n at least LISSAJOUS_MIN_BEADS);
// names the link.
void make_lissajous_knot(int nx, int ny, int nz, double phi_x, double phi_y, int n);
// The closed two-mode Lissajous knot (n at least TWO_LISSAJOUS_MIN_BEADS).
void make_two_lissajous_knot(int a, int b, int c, int d, double phi_x, double phi_y, double phi_z, int n);

// Where a line starts.
enum LineStart {
    LINE_AT_POINT,    // the given point
    LINE_IN_GRID,     // cell k of a g x g grid of unit cells about the origin
    LINE_AT_CURSOR,   // the point under the view window's centre on z = 0
    LINE_IN_WINDOW,   // along the view ray through a window pixel
};
// A line of line_bead_count beads from its start along line_direction;
// with `to` given, line_direction becomes the step that ends the line
// there.  For LINE_IN_GRID, a and b are g and k; for LINE_IN_WINDOW the
// pixel.  The cursor and window forms do nothing without graphics.
void make_line(LineStart start, Vector point, double a, double b, const Vector *to);
// The two settings forms: refused with their complaints when the count is
// below 2 or the direction is the null vector.
void set_line_bead_count(int n);
void set_line_direction(Vector direction);

int lissajous_action(CommandArgs &args);
int two_lissajous_action(CommandArgs &args);
int line_action(CommandArgs &args);
