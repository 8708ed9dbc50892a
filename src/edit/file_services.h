// Services of editing and deformation that the loader uses.  Until their
// modules are built each is a silent no-op (weak definition); a module that
// builds one takes its entry out of here.
#pragma once

#include "edit/motions.h"
#include "model/primitives.h"

// Scales the link so that its largest half-extent equals the size.
void fit_to_radius(int size_given, double size);
// Mirrors the link or a component in the coordinates named by the letters.
void reflect_command(const char *letters, int component, const char *word, int nargs);
