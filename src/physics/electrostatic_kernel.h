// The blocked form of the electrostatic term: all pairs i < j of beads
// that are not ring neighbours, s = charge_c (p_i - p_j) / m^k with
// m = max(|p_i - p_j|^2, 0.01), F_i += s, F_j -= s.
//
// The beads are taken in blocks of four rows.  For each row block, the
// pairs inside it run in the plain order; then the later beads, four
// columns at a time, take their contributions from the four rows in row
// order while the rows take theirs column by column.  Every force thus
// receives exactly the terms of the plain double loop, in the same order,
// so the result is the same to the last bit.  Lanes of the vector code
// are independent IEEE operations (no fused multiply-add).
//
//     columns ->   r0 .. r0+3 | r0+4 ........................ n-1
//     row r0          diag    |  [4x4] [4x4] [4x4] ...
//     ...           (plain)   |  each column block: F_col -= s (rows in order)
//     row r0+3                |                     F_row += s (columns in order)
#pragma once

constexpr int ELECTROSTATIC_BLOCK = 4;

// Adds the term into bead_forces for the current link; k is the integral
// repulsion power (1 to 16).  Uses working arrays of its own, grown only
// when the bead capacity grows; false (nothing added) when they cannot be
// had.
bool electrostatic_blocked(double charge, int k);

// Set to take the portable code path even where AVX2 is available (both
// give the same bits; tests check each).
extern bool electrostatic_portable_only;
