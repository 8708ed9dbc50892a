// The lattice Monte Carlo engine: knots on the simple cubic lattice,
// evolved by the BFACF algorithm and its variants.
//
// The folder owns the engine, its obstacles and curbs, the engine knot's
// way in and out, and the CUBE lattice-knot format (the CUBE section of
// the native knot file and the records of CUBE sequence files).  It does
// not own the native file's layout nor its reader table
// (model/native_file.h), nor the sequence walk (model/sequence.h), which
// call the CUBE routines through model/upcalls.h.
//
// Invariants
//   1. A lattice component's edges are unit steps along an axis, each
//      named by the upper-case first letter of North, East, West, South,
//      Up or Down (get_news_letter); a component with another edge has no
//      CUBE record.
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// All are placeholders below except get_news_letter, by caller:
//   command/   bfacf_knot_is_tight, and filling model/upcalls.h with the
//              calls below
//   model/     get_news_letter, read_cube_section, write_cube_section,
//              read_cube_record (through model/upcalls.h)
//
// Until the engine is built the CUBE reader skips its section, the CUBE
// writers refuse, the record reader finds no record and the lattice knot
// is never tight.  The direction letters of a unit step are computed as
// the engine will.
#pragma once

#include <cstdio>

#include "model/vector.h"

// ===========================================================================
// Not built yet
// ===========================================================================
//
// Each module below has one source file named after it, holding the
// placeholders that the rest of the program calls; the module's own code
// replaces them.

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
