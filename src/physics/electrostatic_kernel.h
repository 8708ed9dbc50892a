// The blocked form of the electrostatic term: all pairs i < j of beads
// that are not ring neighbours, s = charge_c (p_i - p_j) / m^k with
// m = max(|p_i - p_j|^2, 0.01), F_i += s, F_j -= s.
//
// The plain double loop gives each bead b one fixed chain of additions:
// first F_b -= s_ib for i = 0 .. b-1, then F_b += s_bj for j = b+1 .. n-1,
// skipping ring neighbours.  Every kernel below performs exactly those
// operations in exactly that order for every bead, so its result is the
// loop's to the last bit.  Lanes of the vector code are independent IEEE
// operations (no fused multiply-add), and a pair that is skipped adds
// nothing at all.
//
// The four-lane kernels (portable and 256-bit) take the beads in blocks
// of four rows.  For each row block, the pairs inside it run in the plain
// order; then the later beads, four columns at a time, take their
// contributions from the four rows in row order while the rows take
// theirs column by column.
//
//     columns ->   r0 .. r0+3 | r0+4 ........................ n-1
//     row r0          diag    |  [4x4] [4x4] [4x4] ...
//     ...           (plain)   |  each column block: F_col -= s (rows in order)
//     row r0+3                |                     F_row += s (columns in order)
//
// The 512-bit kernel takes sixteen rows at a time, as two vectors of eight
// (rows r0 .. r0+7 and r0+8 .. r0+15), and sweeps a skewed diagonal over
// the columns c = 0 .. n-r0-1 (column c is bead r0+c; the rows are
// columns too, which is how the pairs inside the block are done).  At step
// t, lane l of row vector g holds the pair (row 8g+l, column t-8g-l):
//
//     step t      row 0   row 1  ...  row 7 | row 8   row 9  ...  row 15
//     column      t       t-1    ...  t-7   | t-8     t-9    ...  t-15
//
// A row's lane meets the columns in increasing order, so the row sums
// (one vector per row vector) grow in the plain order without any
// shuffling.  A column enters lane 0 of the first vector, moves up one
// lane per step, passes from lane 7 of the first vector to lane 0 of the
// second, and leaves lane 7 of the second, finished, fifteen steps later:
// it meets the rows in increasing order too.  A lane's pair counts only
// when row < column < n - r0 and the two are not ring neighbours.  When
// the sweep reaches a row's own column (step 2 x row), the column sum of
// that bead (everything it got from earlier rows) becomes its row sum,
// to which its later pairs are then added.
#pragma once

constexpr int ELECTROSTATIC_BLOCK = 4;

// The code paths of the term.  All give the same bits; the fastest one the
// processor supports is used unless a test or benchmark chooses another.
enum ElectrostaticKernel {
    ELECTROSTATIC_KERNEL_PORTABLE,
    ELECTROSTATIC_KERNEL_AVX2,
    ELECTROSTATIC_KERNEL_AVX512,
    ELECTROSTATIC_KERNEL_COUNT
};

// "portable", "avx2", "avx512".
extern const char *const electrostatic_kernel_names[ELECTROSTATIC_KERNEL_COUNT];

// The kernel electrostatic_blocked runs; starts as the fastest supported.
// A kernel the processor does not support is never run: the fastest
// supported one runs instead.
extern ElectrostaticKernel electrostatic_kernel;

// True when this processor (and its operating system) can run the kernel.
bool electrostatic_kernel_supported(ElectrostaticKernel kernel);

// Adds the term into bead_forces for the current link (any bead count);
// k is the integral repulsion power (1 to 16).  Uses working arrays of its
// own, grown only when the bead capacity grows; false (nothing added) when
// they cannot be had.
bool electrostatic_blocked(double charge, int k);
