// Ascii and VECT coordinate files, and the text listings of the link.
//
// Ascii file: optionally a first line holding only the bead count, then one
// bead a line ("x y z"; the characters ( ) , < > [ ] { } and tab count as
// blanks).  A line where the end, a '%' or a letter comes before any digit
// is a note line and starts a new component: "Comp ..." lines are echoed
// and end in "open" for an open component, "% open" and "% closed" set the
// open flag, "% cyl-rad R" sets `cyl-rad`.
//
// VECT file ("VECT" first), every line counted only when it holds a digit
// before its end or a '#':
//   P V C                   polylines, vertices, colours
//   n1 n2 ... nP            vertices per polyline, negative when closed
//   c1 c2 ... cP            colours per polyline (0 or 1)
//   V lines "x y z"
//   C lines "r g b a"
#pragma once

#include <cstdio>

// Set by the VECT reader when the file had colours, cleared when it had
// none; while set, loaders do not recolour.
extern int file_colours_given;

// Readers append components and beads after those present.
int read_ascii_knot(FILE *stream);
int read_vect_file(FILE *stream);
// The next line that holds a digit before its end (tabs become blanks; the
// first '\n', '\r' or '#' ends it); 0 at the end of the file.
int read_content_line(char *buffer, int size, FILE *stream);

// The listing chosen by `sformat`; 0 when the link does not suit it.
int write_text_listing(FILE *stream);
int write_trace_listing(FILE *stream);
int write_basepair_listing(FILE *stream);
// The NEWSUD lattice-move text on one line; 0 when the link does not fit.
int write_newsud(FILE *stream);

// True for the `sformat` codes whose files are text listings.
bool is_text_listing_format(int code);
