// The cubic lattice walk (`cubic`): a random self-avoiding walk grown one
// unit step at a time on a bounded simple cubic lattice and copied into
// the link as one open component, its start at the origin.
//
// The lattice is 108^3 byte cells, cell (x, y, z) at x + 108 y + 11664 z.
// A cell holds 0 (empty) or the code of the step the walk took from it:
// 2 + 4 axis + sign (axis 0 x, 1 y, 2 z; sign -1 or +1), so 1/3 are -x/+x,
// 5/7 -y/+y, 9/11 -z/+z.  The walker's own cell is still empty; the copy
// follows the codes from the start position.
#pragma once

#include <cstdint>

#include "common/common.h"

constexpr int CUBIC_SIDE = 108;
constexpr int CUBIC_CENTRE = 54;
constexpr long CUBIC_CELLS = (long)CUBIC_SIDE * CUBIC_SIDE * CUBIC_SIDE;

struct CubicWalk {
    uint8_t *lattice = nullptr;
    int walker[3] = {0, 0, 0};
    int start[3] = {0, 0, 0};
    int failures = 0;
};
extern CubicWalk cubic_walk;

// Allocates the lattice at the first use (1 when it is there).
int cubic_allocate();
void cubic_init();
void cubic_moveto(int x, int y, int z);
// One step from the walker; 1 on success.
int cubic_step();
// Up to n steps, then the copy.
void cubic_steps(int n);
// The walk into the link.
void cubic_copy();

int cubic_action(CommandArgs &args);
