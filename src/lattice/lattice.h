// The lattice Monte Carlo engine: knots on the simple cubic lattice,
// evolved by the BFACF algorithm and its variants.
//
// The engine is not built yet.  Its modules that the rest of the program
// calls have one source file each, holding placeholders: the CUBE reader
// skips its section, the CUBE writers refuse, the record reader finds no
// record and the lattice knot is never tight.  The direction letters of a
// unit step are computed as the engine will.
#pragma once

#include <cstdio>

#include "model/vector.h"

// ---------------------------------------------------------------------------
// Lattice obstacles, curbs and occupancy edits (obstacles.cpp)
// ---------------------------------------------------------------------------

// Non-zero when the lattice knot is tight.
int bfacf_knot_is_tight();

// ---------------------------------------------------------------------------
// Engine knot in and out (knot_io.cpp)
// ---------------------------------------------------------------------------

// The upper-case first letter of North, East, West, South, Up or Down for
// a unit lattice step (the increment is rounded first); false otherwise.
bool get_news_letter(char *letter, const Vector *increment);

// ---------------------------------------------------------------------------
// The CUBE lattice-knot format (cube_format.cpp)
// ---------------------------------------------------------------------------

// The body of a CUBE section after its tag, into the beads of the last
// component; false fails the native read.
bool read_cube_section(FILE *stream);
// One component as a CUBE record; false when an edge is not a unit step.
bool write_cube_section(FILE *stream, int component);
// One whole tagged record of a sequence file into at most max positions;
// 0 at the end of the file or on a bad record.
int read_cube_record(int *count, FILE *stream, Vector *positions, int max);
