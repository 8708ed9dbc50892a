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

// The colours the file of the load in progress gave: a VECT file's colour
// section gives every polyline's, a native file's COLR section its
// component's.  file_colours_given is set once the file gave any; each
// load starts with none (reset_load_state), so a load of a file without
// colours is recoloured whatever the load before it read.  The load's
// colouring keeps the colours given and colours the other components as
// it colours a load without any (finish_load_colours, which clears them).
extern int file_colours_given;
// Marks the component's colour as given by the file being loaded.
void mark_file_colour(int component);
// Whether the file being loaded gave the component's colour.
bool file_colour_given(int component);
// No colour given: the start of a load.
void clear_file_colours();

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
