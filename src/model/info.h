// Link information, coordinates and names: `information`, `coords` and
// `name`, and set_link_name for the constructions that name their link.
#pragma once

#include <cstdio>

#include "common/common.h"

// Counts, sizes and the extent of the link to the stream (standard output
// goes through print_message), each line starting with the prefix; a word
// of two or more characters writes the per-component file instead, "s"
// selects the short form.  The centre's x and y and the largest distance
// of a bead from the centre go to the outputs that are given.
void information(const char *word, FILE *stream, const char *prefix, int nargs, double *centre_x, double *centre_y,
                 double *radius);
void write_component_info(const char *name);
void coords(const char *word, int nargs);
void name_command(const char *word1, const char *word2, int nargs);
// Replaces the link's name by a copy of the text.
void set_link_name(const char *text);

int information_action(CommandArgs &args);
int coords_action(CommandArgs &args);
int name_action(CommandArgs &args);
