// Quad deformations of the broken and texture drawing modes, and the
// `breakup` command that chooses them.  Each works in place on
// `quad_points` and `quad_normals` before the quad is emitted.
#pragma once

// Every corner moves by the sum of the four normals times `broff`.
void offset_quad_by_normals();
// Offset, then the tube unrolls onto a flat grid as `par0` goes to 1.
void quad_grid_breakup();
// Offset, then every quad is transformed by the breakup matrix in its own
// frame (origin corner 0, axes along its first and last edge).
void quad_matrix_breakup();
// Offset, then x and y are scaled by `v-dist` / (`v-dist` - z).
void quad_perspective_breakup();

// 2 grid, 3 matrix (rebuilt), 4 perspective, anything else the offset.
void select_breakup_function(int n);
// The vectors `breakup` sets: the matrix's rotation angles (degrees),
// scale and translation, and the flat grid's origin, xHat and yHat.
enum BreakupVector {
    BREAKUP_ROTATION,
    BREAKUP_SCALE,
    BREAKUP_TRANSLATION,
    BREAKUP_GRID_ORIGIN,
    BREAKUP_GRID_X,
    BREAKUP_GRID_Y,
};
// Sets one vector.  The matrix's vectors rebuild the matrix (which selects
// the matrix deformation); the grid's end with breakup_show_grid(true).
void breakup_set_vector(BreakupVector which, double x, double y, double z);
// Prints xHat, yHat and origin; with redraw the view is marked dirty.
void breakup_show_grid(bool redraw);
// The breakup matrix, 16 doubles in GL's column order.
const double *breakup_matrix();
