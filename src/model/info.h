// Link information, coordinates and names: `information`, `coords` and
// `name`, and set_link_name for the constructions that name their link.
#pragma once

#include <cstdio>

#include "common/common.h"

// Counts, sizes and the extent of the link to the stream (standard output
// goes through print_message), each line starting with the prefix; brief
// gives the one-line form of `information s`.  The centre's x and y and the
// largest distance of a bead from the centre go to the outputs that are
// given.
void information(FILE *stream, const char *prefix, bool brief, double *centre_x, double *centre_y, double *radius);
// The per-component information file of `information FILE`.
void write_component_info(const char *name);
// Writes the beads of every component to the named file; without a name
// (null or empty) lists them with neighbours, edge lengths and bends.
void coords(const char *file_name);

// Names.  name_component and auto_name_components refuse names that read
// as numbers, are reserved or are too long, with a complaint.
void print_link_names();
// Clears the link's name and every component's name.
void clear_link_names();
// Replaces the link's name by a copy of the text.
void set_link_name(const char *text);
// Gives component c the name; "." clears it.
void name_component(int c, const char *name);
// Names every component by the prefix filled with its number (the prefix
// gets "%d" appended when it has no '%').
void auto_name_components(const char *prefix);

int information_action(CommandArgs &args);
int coords_action(CommandArgs &args);
int name_action(CommandArgs &args);
