// Services of the lattice engine that the link files use: CUBE records
// and the lattice direction letters.  Until their modules are built the
// CUBE reader skips its section, the CUBE writers refuse, and the record
// reader finds no record (weak definitions); a module that builds one
// takes its entry out of here.
#pragma once

#include <cstdio>

#include "model/vector.h"

// The body of a CUBE section after its tag, into the beads of the last
// component; false fails the native read.
bool read_cube_section(FILE *stream);
// One component as a CUBE record; false when an edge is not a unit step.
bool write_cube_section(FILE *stream, int component);
// One whole tagged record of a sequence file into at most max positions;
// 0 at the end of the file or on a bad record.
int read_cube_record(int *count, FILE *stream, Vector *positions, int max);
// The upper-case first letter of North, East, West, South, Up or Down for
// a unit lattice step (the increment is rounded first); false otherwise.
bool get_news_letter(char *letter, const Vector *increment);
