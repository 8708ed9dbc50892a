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
// The `breakup` command: word the first argument, integer the value of the
// second word, x, y, z the values of the second to fourth words.
void breakup_command(const char *word, int integer, int nargs, double x, double y, double z);
// The breakup matrix, 16 doubles in GL's column order.
const double *breakup_matrix();
