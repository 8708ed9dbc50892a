// Services of editing and deformation that the loaders, savers and
// sequence readers use.  Until their modules are built the routines are
// weak definitions here: the small ones that loading and saving need do
// their work, the others do nothing; a module that builds one takes its
// entry out of here.
#pragma once

#include "model/vector.h"

// Moves the link so that bead 0 lies on the integer lattice.
void translate_to_cubic_lattice();
// Makes the n beads stored after the current ones a new component.
void append_component(int n, int closed);
// Reverses the bead order of component `component` (argc >= 1) or of all.
void revbeads_command(const char *word, int component, int argc);
// Renumbers one component cyclically ("maxx"/"minx" choose the first bead).
void shift_component_beads(int amount, int component, const char *word, int mode);
// The translation behind `translate`; "to" puts the first bead of the
// range on (x1, x2, x3).
void translate_components(const char *mode, int component_a, const char *word_a, int component_b,
                          const char *word_b, int nargs, double x0, double x1, double x2, double x3);
// Moves the link so that its box centre (or its centre of mass, "mass")
// lies at the origin; the box after the move goes to the outputs given.
void centre_command(const char *word, Vector *max_corner, Vector *min_corner);
void centre_link();
// Scales the link so that its largest half-extent equals the size.
void fit_to_radius(int size_given, double size);
// Mirrors the link or a component in the coordinates named by the letters.
void reflect_command(const char *letters, int component, const char *word, int nargs);
