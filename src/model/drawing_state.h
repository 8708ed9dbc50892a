// The drawing state that the link model reads and writes.
//
// The drawing subsystem (render/) owns the knot drawing pass and the view;
// these plain values of it live here, with the link, because the link's
// files and commands carry them: the native file keeps the view rotation
// (VIEW) and writes per-component radii (Mcyl) while per_component_radius
// is on, a COLR section turns the colour modes of the drawn styles on, the
// loaders switch the drawing style, and the per-component `ncur` and `nseg`
// clamp to the tube tables' limits.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// What the knot drawing pass draws
// ---------------------------------------------------------------------------

// Bits of `knot_drawing_mode` (letters of the `mode` command).
constexpr uint32_t DRAW_SMOOTH = 0x1;         // s
constexpr uint32_t DRAW_CYLINDERS = 0x2;      // c
constexpr uint32_t DRAW_MITRED = 0x4;         // V
constexpr uint32_t DRAW_LINES = 0x8;          // l
constexpr uint32_t DRAW_BEADS = 0x10;         // b
constexpr uint32_t DRAW_BEADS_ALT = 0x20;     // B
constexpr uint32_t DRAW_POINTS = 0x40;        // p
constexpr uint32_t DRAW_FORCES = 0x80;        // f
constexpr uint32_t DRAW_ALL_EDGES = 0x100;    // t
constexpr uint32_t DRAW_FRENET = 0x200;       // (no letter)
constexpr uint32_t DRAW_FOURD = 0x800;        // h
constexpr uint32_t DRAW_CLUSTERS = 0x2000;    // C
constexpr uint32_t DRAW_ANCHORS = 0x4000;     // a
constexpr uint32_t DRAW_EMPTY_HOOK = 0x8000;  // L
constexpr uint32_t DRAW_BRUSHES = 0x10000;    // q
constexpr uint32_t DRAW_FACES = 0x20000;      // E
constexpr uint32_t DRAW_ARROWS = 0x40000;     // A
constexpr uint32_t DRAW_FIELD = 0x80000;      // F
constexpr uint32_t DRAW_WAVEFRONTS = 0x100000;  // w
constexpr uint32_t DRAW_OPEN_ENDS = 0x200000;   // k
constexpr uint32_t DRAW_TRIADS = 0x400000;      // T
constexpr uint32_t DRAW_ALL_BEADS = 0x800000;   // O
constexpr uint32_t DRAW_VELOCITY = 0x1000000 | 0x2000000;
constexpr uint32_t DRAW_SLOPE_PROBE = 0x4000000;  // u

extern uint32_t knot_drawing_mode;

// Each component's radius, or its ncur and nseg, replace the settings
// while its tube is drawn.
extern int per_component_radius;
extern int per_component_resolution;

// The tube tables' limits (`3doptions` maxnseg and maxncur): the drawing
// sizes its tables by them, the per-component settings clamp to them.
constexpr int MAX_NSEG_AT_START = 40;
// The largest maxnseg taken: the tube's ring arrays are sized by it.
constexpr int MAX_NSEG_LIMIT = 1000;
constexpr int MAX_NCUR_AT_START = 60;
extern int max_nseg;
extern int max_ncur;

// ---------------------------------------------------------------------------
// The view
// ---------------------------------------------------------------------------

// The view's rotation, 16 doubles in column order (see model/vector.h for
// Mat4), applied after the camera and the translation.
extern double view_rotation[16];
