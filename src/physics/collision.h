// The collision constraint: a proposed move of a bead is accepted only
// when the two edges it would then end keep at least `close` from every
// edge they must avoid, so that strands never pass through each other.
//
// The test of one new edge q-p_n (q the proposed position of bead b, n a
// ring neighbour, c the component of b) scans, in this order:
//   1. when the self-avoidance switch c mod 6 is on, the edges of c that
//      touch neither b nor n;
//   2. every edge of every other component, in component order;
// and fails at the first edge whose boxed segment distance (exact, or 1e6
// when the boxes widened by `close` are apart) is below `close`.
//
// Two scans give that answer.  The plain scan walks every edge: it is the
// reference.  The grid scan files every edge in a uniform grid under its
// bounding box widened by the farthest a bead can move in one pass
// (|max-dr|), then tests only the edges filed in the cells that the new
// edge's box widened by `close` meets, in the plain scan's order.  Every
// edge whose box is not apart from the new edge's lies in one of those
// cells, so both scans make the same calls of the exact distance and give
// the same answer.  The grid is used whenever it can be built (finite
// coordinates, `close` and `max-dr`); otherwise the plain scan runs.
#pragma once

#include "model/vector.h"

constexpr int COLLISION_ALLOW = 1;
constexpr int COLLISION_NONE = 2;
constexpr int COLLISION_FAST = 4;
constexpr int SELFAVOID_SWITCH_COUNT = 6;

extern int collision_mode;
extern int selfavoid_switches[SELFAVOID_SWITCH_COUNT];

// Which scan the relaxation and is_position_safe use: the grid (the
// default) or the plain reference.  Tests and benchmarks set it.
enum CollisionScan { COLLISION_SCAN_GRID, COLLISION_SCAN_PLAIN };
extern CollisionScan collision_scan;

// The plain test of the new edge q-p_n for bead b of component c.
int is_move_self_avoiding(const Vector *q, int b, int n, int c);
// 1 when every bead passes the test where it stands.
int is_position_safe();
int is_position_safe_plain();

// Moves every bead under the constraint of collision_mode (the relaxation
// step's move pass); refused moves are added to stuck_count.
void move_beads_with_constraint();

// ---------------------------------------------------------------------------
// The grid scan (for tests and the move pass)
// ---------------------------------------------------------------------------

// Files every edge with its box widened by margin.  Returns 0 (and the
// grid is not used) when it cannot be built.
int collision_grid_build(double margin);
// The grid test; valid while no bead has moved farther than the margin
// since the build.
int collision_grid_move_ok(const Vector *q, int b, int n, int c);
// The margin that covers one move of every bead (|max-dr| and rounding);
// negative when no finite margin does.
double collision_move_margin();

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// Sets the collision constraint (COLLISION_ALLOW, _NONE or _FAST), then
// reports it as collision_print_mode does.
void collision_set_mode(int mode);
// With `verbose` on: the lead ("Collision constraint set to: ") and the
// current mode.
void collision_print_mode(const char *lead);
// The first count switches (at most SELFAVOID_SWITCH_COUNT) take the
// values in order; then all six are printed.
void selfavoid_set_switches(const int *values, int count);
void safe_command();

struct CommandArgs;
int collision_action(CommandArgs &args);
int selfavoid_action(CommandArgs &args);
int safe_action(CommandArgs &args);
